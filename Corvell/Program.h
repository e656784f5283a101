#pragma once

// Corvell's entry function: starts the application, shows the window and runs it until the
// window is closed. Returns 0.
int CorvellMain();
