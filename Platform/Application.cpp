/*
 * Ties the global Application pointer to the object's life and turns whatever a handler throws
 * into an error box.
 */
#include "Application.h"

#include "Exception.h"
#include "Forms.h"

TApplication* Application = nullptr;

TApplication::TApplication() : TComponent(nullptr) {
    Application = this;
}

TApplication::~TApplication() {
    // Not left to the base destructor: here the forms go while Application is still set and
    // mainForm still exists.
    DestroyComponents();
    Application = nullptr;
}

void TApplication::AddForm(std::unique_ptr<TForm> form) {
    if (!mainForm)
        mainForm = form.get();
    InsertComponent(std::move(form));
}

void TApplication::Dispatch(const TNotifyEvent& handler, TObject* sender) {
    try {
        handler(sender);
    } catch (const Exception& exception) {
        ShowException(exception);
    } catch (const std::exception& exception) {
        ShowException(Exception(exception.what()));
    } catch (...) {
        ShowException(Exception("An unexpected error occurred."));
    }
}
