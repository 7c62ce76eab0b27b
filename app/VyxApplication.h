#pragma once

#include <QApplication>
#include <QIcon>

namespace vyx {

// The application object: its title is the message boxes' caption, and no failure of an event
// handler passes through Qt's event loop.
class VyxApplication : public QApplication {
 public:
  VyxApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// The program's icon in every size it is drawn in: the windows' title bars and task bar.
QIcon ProgramIcon();

// Numbers are read and written with "." whatever the user's regional settings: Qt sets the C
// library's locale from the environment when the application object is made, so this runs after.
void FixNumberFormat();

}  // namespace vyx
