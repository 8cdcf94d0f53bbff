// The Qt message box, shown for real and answered as a player would.
#include "toolkit/toolkit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

using namespace Toolkit;

namespace {

// The real box, answered the ways a player can answer it.
TEST(MessageBoxTest, RealBoxAnswers)
{
    enum Action { Enter, Escape, CloseBox };
    struct Case {
        int style;
        Action action;
        int answer;
    } cases[] = {
        {OkOnly | Information, Enter, Ok},   {OkOnly | Information, Escape, Ok},
        {OkOnly | Information, CloseBox, Ok}, {OkCancel | Information, Enter, Ok},
        {OkCancel | Information, Escape, Cancel}, {OkCancel | Information, CloseBox, Cancel},
    };
    for (const Case& c : cases) {
        QString seenText;
        // The shot is set before MsgBox because that call returns only once the box is answered,
        // so the lambda has to run from the box's own event loop. A failed ASSERT_NE leaves just
        // the lambda, not the test.
        QTimer::singleShot(50, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            seenText = box->text();
            if (c.action == CloseBox) {
                box->close();
                return;
            }
            // The key is sent straight to the box, so it does not depend on which widget has the
            // focus.
            QKeyEvent key(QEvent::KeyPress, c.action == Enter ? Qt::Key_Return : Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(box, &key);
        });
        EXPECT_EQ(MsgBox("line one\r\nline two", c.style, "title"), c.answer)
            << "style " << c.style << " action " << c.action;
        // The CR LF of the given text reaches the box as a single LF. seenText starts empty, so
        // this also fails if the lambda never read a box.
        EXPECT_EQ(seenText, QStringLiteral("line one\nline two"));
    }
}

}  // namespace
