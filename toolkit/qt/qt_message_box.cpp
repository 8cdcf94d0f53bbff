// The Qt backend's message boxes: shown, answered and dismissed, in the
// labels' face and with the buttons in the player's language.
#include "toolkit/qt/qt_backend.h"
#include "toolkit/fonts.h"
#include "toolkit/qt/qt_conversions.h"
#include "toolkit/qt/qt_stage.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>
#include <QWindow>

namespace Toolkit {

namespace {

QMessageBox* openBox = nullptr;

// Message box buttons carry their word alone, with no icon to look up.
struct BoxStyle : QProxyStyle {
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

}  // namespace

void QtBackend::SetUpMessageBoxes()
{
    // The buttons in the player's language, in Qt's own words for them
    // (Debian's qt6-translations-l10n); none for English or a missing one.
    auto* buttonWords = new QTranslator(qApp);
    if (buttonWords->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(buttonWords);
    else
        delete buttonWords;
    QApplication::setStyle(new BoxStyle);
    // The message boxes speak Japanese too: in the labels' face they need no
    // second Japanese font to fall back on, which would cost megabytes.
    QFont boxes = QApplication::font();
    boxes.setFamilies(ToQFont(Font{FacesFor("ＭＳ Ｐゴシック")}).families());
    QApplication::setFont(boxes);
}

int QtBackend::ShowMessageBox(const MessageBoxSettings& settings, const std::function<void()>& whileOpen)
{
    QString body = ToQString(settings.text);
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(settings.information ? QMessageBox::Information : QMessageBox::NoIcon, ToQString(settings.title),
                    body, QMessageBox::NoButton);
    box.setTextFormat(Qt::PlainText);
    QPushButton* ok = box.addButton(QMessageBox::Ok);
    QPushButton* cancel = settings.withCancel ? box.addButton(QMessageBox::Cancel) : nullptr;
    box.setDefaultButton(ok);
    box.setEscapeButton(cancel ? cancel : ok);
    // Over the stage, where the game's windows stand on one.
    if (QtStage* stage = QtStage::Current()) {
        box.winId();
        box.windowHandle()->setTransientParent(stage);
    }
    QTimer timers;
    timers.setInterval(10);
    QObject::connect(&timers, &QTimer::timeout, whileOpen);
    timers.start();
    openBox = &box;
    box.exec();
    openBox = nullptr;
    return box.clickedButton() == ok || !cancel ? Ok : Cancel;
}

void QtBackend::DismissMessageBox()
{
    if (openBox)
        openBox->done(0);
}

}  // namespace Toolkit
