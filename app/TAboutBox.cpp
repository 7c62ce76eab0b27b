#include "TAboutBox.h"

#include <Qsci/qsciglobal.h>

#include <QApplication>

#include "ProgramVersion.h"
#include "RecipeFile.h"
#include "ui_TAboutBox.h"

namespace vyx {
namespace {

constexpr int kIconPixels = 64;

// Qt's version is the one the program runs with; QScintilla's the one it was built with, as the
// library names no other.
QString LicenceHtml() {
  QString libraries =
      QStringLiteral(
          "<li>Qt %1, under the GNU Lesser General Public License, version 3</li>"
          "<li>QScintilla %2, under the GNU General Public License, version 3</li>"
          "<li>toml++ %3, which reads recipe files, under the MIT licence</li>"
          "<li>the GNU C++ run-time library, under the GNU General Public License, version 3, "
          "with the GCC Runtime Library Exception</li>")
          .arg(QString::fromLatin1(qVersion()), QStringLiteral(QSCINTILLA_VERSION_STR),
               QString::fromStdString(TomlReaderVersion()));
#ifdef _WIN32
  libraries += QStringLiteral(
      "<li>winpthreads of mingw-w64, the thread library, under the MIT licence (parts under BSD "
      "licences)</li>");
#endif
  return QStringLiteral(
             "<p>The program's own code is under the MIT licence.</p>"
             "<p>The editor uses these libraries:</p><ul>%1</ul>"
             "<p>Because it is linked with QScintilla, the editor as a whole is distributed under "
             "the GNU General Public License, version 3. KT5_VYX_Batch uses neither Qt nor "
             "QScintilla and is under the MIT licence.</p>")
      .arg(libraries);
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::TAboutBox>()) {
  ui_->setupUi(this);
  ui_->Icon->setPixmap(QApplication::windowIcon().pixmap(kIconPixels));
  ui_->Version->setText(
      QStringLiteral("Version %1")
          .arg(QString::fromUtf8(kProgramVersion.data(),
                                 static_cast<qsizetype>(kProgramVersion.size()))));
  ui_->Licences->setText(LicenceHtml());
  connect(ui_->Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

TAboutBox::~TAboutBox() = default;

void TAboutBox::ShowFor(QWidget& window) {
  auto* box = window.findChild<TAboutBox*>(QString(), Qt::FindDirectChildrenOnly);
  if (box == nullptr) {
    box = new TAboutBox(&window);
  }
  box->open();
  box->raise();
  box->activateWindow();
}

QString TAboutBox::VersionText() const {
  return ui_->Version->text();
}

QString TAboutBox::LicenceText() const {
  return ui_->Licences->text();
}

}  // namespace vyx
