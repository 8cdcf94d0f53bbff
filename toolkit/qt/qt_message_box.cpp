#include "qt_backend.h"
#include "qt_surface.h"
#include "toolkit.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace Toolkit {

namespace {

QMessageBox* openBox = nullptr;

}  // namespace

int QtBackend::ShowMessageBox(const MessageBoxSpec& spec, const std::function<void()>& whileOpen)
{
    QString body = ToQString(spec.text);
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(spec.information ? QMessageBox::Information : QMessageBox::NoIcon, ToQString(spec.title), body,
                    QMessageBox::NoButton);
    box.setTextFormat(Qt::PlainText);
    QPushButton* ok = box.addButton(QMessageBox::Ok);
    QPushButton* cancel = spec.withCancel ? box.addButton(QMessageBox::Cancel) : nullptr;
    box.setDefaultButton(ok);
    box.setEscapeButton(cancel ? cancel : ok);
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
