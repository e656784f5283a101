#pragma once

// Mistrel's entry function: starts the application, creates the window (which sorts the
// results table and reports) and ends without running the message loop. Returns 0.
int MistrelMain();
