// The Qt backend's message boxes: shown, answered and dismissed, in the
// labels' face and with the buttons in the player's language.
#include "toolkit/qt/qt_backend.h"
#include "toolkit/fonts.h"
#include "toolkit/qt/qt_conversions.h"
#include "toolkit/qt/qt_stage.h"
#include "toolkit/qt/qt_window.h"
#include "toolkit/qt/x11.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTranslator>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <memory>

namespace Toolkit {

namespace {

QMessageBox* openBox = nullptr;

// Out of a minimise and over the game's windows, in its owner's.
void BringBackBox()
{
    if (!openBox)
        return;
    if (openBox->windowState() & Qt::WindowMinimized)
        openBox->setWindowState(openBox->windowState() & ~Qt::WindowMinimized);
    openBox->raise();
    openBox->activateWindow();
}

void PutBack(QMessageBox& box)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    QWindow* handle = box.windowHandle();
    if (!screen || !handle)
        return;
    QSize size = box.size();
    QPoint at = screen->availableGeometry().center() - QPoint(size.width() / 2, size.height() / 2);
    qreal ratio = handle->devicePixelRatio();
    X11::PutClient(handle->winId(), Rect{qRound(at.x() * ratio), qRound(at.y() * ratio), qRound(size.width() * ratio),
                                         qRound(size.height() * ratio)});
}

// A box is a dialog of the window in the taskbar, which a window manager
// keeps it over and minimises it with, and has no minimise of its own. One
// minimised all the same comes back at once unless its owner went with it,
// and then with its owner; any click in a game window, which the box keeps
// from them, brings it back too. The story box, before there is a window,
// belongs to none.
void KeepFound(QMessageBox& box)
{
    box.winId();
    QWindow* handle = box.windowHandle();
    QWindow* owner = QtStage::Current();
    if (!owner)
        owner = QtWindow::TaskbarWindow();
    if (owner)
        handle->setTransientParent(owner);
    X11::MakeBox(handle->winId());
    X11::OnPress(BringBackBox);
    // Its owner's minimising reaches the program a moment after its own. A
    // box is no more maximised or made full-screen than a window of the
    // game: asked back, it is put back at its size, in the middle of the
    // screen, as it came.
    auto displaced = std::make_shared<bool>(false);
    QObject::connect(handle, &QWindow::windowStateChanged, &box, [&box, handle, displaced](Qt::WindowState state) {
        if (state == Qt::WindowMaximized || state == Qt::WindowFullScreen) {
            *displaced = true;
            X11::UndoResizingStates(handle->winId());
        } else if (state == Qt::WindowNoState && *displaced) {
            *displaced = false;
            QTimer::singleShot(100, &box, [&box] { PutBack(box); });
        }
        if (state == Qt::WindowMinimized)
            QTimer::singleShot(100, &box, [handle] {
                QWindow* owner = handle->transientParent();
                if (handle->windowState() == Qt::WindowMinimized &&
                    (!owner || owner->windowState() != Qt::WindowMinimized))
                    BringBackBox();
            });
    });
    if (owner)
        QObject::connect(owner, &QWindow::windowStateChanged, &box, [](Qt::WindowState state) {
            if (state != Qt::WindowMinimized)
                BringBackBox();
        });
}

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

// Qt wraps a box's text once the box would be wider than a limit in pixels,
// half the screen or 500, which the text outgrows at a DPI above 96 while the
// limit stays: a line that stands whole at 96 would break. The text is given
// the width it would have at 96, grown with the DPI.
void LayOutAsAt96(QMessageBox& box, const QString& body)
{
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    qreal dpi = box.logicalDpiX();
    if (!label || dpi <= 96 || !box.layout())
        return;
    QFontMetricsF metrics(label->font());
    qreal widest = 0;
    for (const QString& line : body.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    label->setWordWrap(false);
    box.layout()->activate();
    int others = box.layout()->totalMinimumSize().width() - label->minimumSizeHint().width();
    int softLimit = std::min(box.screen()->availableGeometry().width() / 2, 500);
    int whole = int(std::ceil(widest)) + 1;
    int grown = int(softLimit * dpi / 96) - others;
    int wanted = std::min(whole, grown);
    if (others + wanted > softLimit)
        label->setMinimumWidth(wanted);
}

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
    LayOutAsAt96(box, body);
    KeepFound(box);
    QTimer timers;
    timers.setInterval(10);
    QObject::connect(&timers, &QTimer::timeout, whileOpen);
    timers.start();
    openBox = &box;
    box.exec();
    openBox = nullptr;
    X11::OnPress(nullptr);
    return box.clickedButton() == ok || !cancel ? Ok : Cancel;
}

void QtBackend::DismissMessageBox()
{
    if (openBox)
        openBox->done(0);
}

}  // namespace Toolkit
