// The yardstick for the game's start-up and memory: the least Qt program that
// shows what the game shows first, the story box in the labels' Japanese face.

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QProxyStyle>
#include <QTranslator>

// As in the game, the box's OK button carries its word alone.
struct BoxStyle : QProxyStyle {
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override
    {
        return hint == SH_DialogButtonBox_ButtonsHaveIcons ? 0 : QProxyStyle::styleHint(hint, option, widget, data);
    }
};

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    // As in the game, the button in the player's language.
    QTranslator buttonWords;
    if (buttonWords.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&buttonWords);
    QApplication::setStyle(new BoxStyle);
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"));
    QFont face = QApplication::font();
    face.setFamilies({QStringLiteral("ＭＳ Ｐゴシック")});
    QApplication::setFont(face);
    // The game's CR LF is one line break in the box.
    QMessageBox::information(nullptr, QStringLiteral("ズモラ! ～トルバ ミルネ物語"),
                             QStringLiteral("これは、世界初の「自然落下式エレベーター」を備えた超高層ビルで、\n"
                                            "一人のエレベーターガールとして働く少女 ミルネ の物語である。"));
    return 0;
}
