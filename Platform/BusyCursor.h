#pragma once

// Shows the busy cursor over the application for the life of the object. Each backend defines
// it (Backend.h).
class TBusyCursor {
  public:
    TBusyCursor();
    ~TBusyCursor();
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};
