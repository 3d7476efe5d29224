#pragma once

#include <QObject>
#include <vector>

namespace zumetra::tk {
class Form;
}

namespace zumetra::qt {

// The endings that reach the program from outside its windows: SIGTERM, SIGHUP and SIGINT (a
// logout, a task manager, Ctrl+C in a terminal), the end of the X session (the session
// manager's "die") and a broken display connection (the X server gone, xkill). Each asks the form
// to close as the system does, so that it saves first. A signal is taken from the event loop, never
// inside the signal handler. Qt itself ends the process with exit() when the display connection
// breaks; that exit is where the form is asked. A signal ignored when the program started (nohup, a
// background job) stays ignored.
class OutsideEndings : public QObject {
  public:
    explicit OutsideEndings(tk::Form& form);
    ~OutsideEndings() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    tk::Form& form_;
    std::vector<int> caught_;
};

}  // namespace zumetra::qt
