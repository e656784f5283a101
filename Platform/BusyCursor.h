#pragma once

// Shows the busy cursor over the application's windows for the life of the object: the one of a
// program that works but still takes input. Each backend defines it (Backend.h).
class TBusyCursor {
  public:
    TBusyCursor();
    ~TBusyCursor();
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};
