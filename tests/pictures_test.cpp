// The shipped pictures: sizes, clean transparency, the exact cab background,
// and where the attendant's parts sit in the back views, since the cab window
// lays them over its own controls.

#include <QImage>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Loads the shipped PNG files and checks them pixel by pixel against sizes, colours and positions
// written into the tests. Load brings a picture into one pixel format, the colour predicates sort
// its pixels into families, and RowsOf, Count, Parts and Bounds turn those pixels into rows,
// totals, connected shapes and rectangles that the tests compare. Coordinates are picture pixels
// counted from the top left, and both ends of a row or column range belong to it. Tests first
// assert that the size is right or the image is not null, because the pixel reads after that rely
// on it.
QImage Load(const std::string& name)
{
    // PICTURES_DIR has to be a string literal set by the build, since it is joined to the slash at
    // compile time.
    const QImage image(QString(PICTURES_DIR "/") + QString::fromStdString(name));
    // A null image is handed back as it is, so that the caller's assertion reports the file.
    // Otherwise ARGB32 gives unpremultiplied colours, whatever format the file was stored in.
    return image.isNull() ? image : image.convertToFormat(QImage::Format_ARGB32);
}

// Only alpha 255 counts, so a half-transparent pixel is treated as background here.
bool Opaque(const QImage& image, int x, int y) { return qAlpha(image.pixel(x, y)) == 255; }

using Colour = std::function<bool(QRgb)>;

bool Is(QRgb pixel, int red, int green, int blue)
{
    return qAlpha(pixel) == 255 && qRed(pixel) == red && qGreen(pixel) == green && qBlue(pixel) == blue;
}

// A test name from a file name and a description.
std::string Named(const std::string& file, const std::string& what = "")
{
    // GoogleTest accepts only letters, digits and underscores in these names, and they must be
    // unique within a suite. For example, "portrait.png" with "pink hat on top" becomes
    // portrait_pink_hat_on_top, and "icon_48.png" alone becomes icon_48.
    std::string name = file.substr(0, file.find('.')) + (what.empty() ? "" : "_" + what);
    // The cast matters because isalnum is undefined for negative char values.
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

// Colour families, as a viewer would name them.
const Colour black = [](QRgb c) { return Is(c, 0, 0, 0); };
// This colour also passes the wider pink test below, so a pink count takes in hat pixels wherever
// its rectangle reaches the hat.
const Colour hatPink = [](QRgb c) { return Is(c, 255, 0, 170); };
const Colour pink = [](QRgb c) {
    return qAlpha(c) == 255 && qRed(c) >= 160 && qGreen(c) <= 130 && qBlue(c) >= 100 && qRed(c) > qBlue(c);
};
const Colour yellow = [](QRgb c) { return qAlpha(c) == 255 && qRed(c) >= 200 && qGreen(c) >= 150 && qBlue(c) <= 60; };
// Red and green must be exactly zero, which is what separates the belt from the hair.
const Colour beltBlue = [](QRgb c) { return qAlpha(c) == 255 && qRed(c) == 0 && qGreen(c) == 0 && qBlue(c) >= 150; };
// Belt pixels are excluded explicitly. A belt colour such as (0, 0, 200) meets the other
// conditions too, and would stretch the hair's rows down to the belt.
const Colour darkBlue = [](QRgb c) {
    return qAlpha(c) == 255 && !beltBlue(c) && qBlue(c) >= 70 && qBlue(c) > qRed(c) + 40 && qBlue(c) > qGreen(c) + 40;
};
// With green from 150 to 160 a pixel can be both orange and yellow, so the two families are not
// exclusive.
const Colour orange = [](QRgb c) {
    return qAlpha(c) == 255 && qRed(c) >= 190 && qGreen(c) >= 70 && qGreen(c) <= 160 && qBlue(c) <= 40;
};
const Colour cyan = [](QRgb c) { return qAlpha(c) == 255 && qRed(c) <= 40 && qGreen(c) >= 200 && qBlue(c) >= 200; };
const Colour white = [](QRgb c) { return Is(c, 255, 255, 255); };
// Takes neutral or bluish light greys up to pure white, but no warm tones, because blue may not
// fall below red.
const Colour glove = [](QRgb c) {
    return qAlpha(c) == 255 && qRed(c) >= 170 && qGreen(c) >= 170 && qBlue(c) >= 170 && qBlue(c) >= qRed(c);
};
// White passes as well, so a pale count includes any white inside its rectangle.
const Colour pale = [](QRgb c) { return qAlpha(c) == 255 && qRed(c) >= 220 && qGreen(c) >= 220 && qBlue(c) >= 200; };
// The green limit uses integer division: for (65, 19, 0) it is 65 * 3 / 4 = 48, so 19 passes, and
// blue 0 lies below green. Pure reds fail, as their blue is not below their green.
const Colour brown = [](QRgb c) {
    return qAlpha(c) == 255 && qRed(c) >= 60 && qRed(c) <= 220 && qGreen(c) < qRed(c) * 3 / 4 && qBlue(c) < qGreen(c);
};

// First and last row holding the colour within the columns, or {-1, -1}.
std::pair<int, int> RowsOf(const QImage& image, const Colour& colour, int x0 = 0, int x1 = -1)
{
    // A default argument cannot refer to the image, so a negative x1 stands for the last column.
    if (x1 < 0)
        x1 = image.width() - 1;
    int first = -1;
    int last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = x0; x <= x1; ++x)
            if (colour(image.pixel(x, y))) {
                // Rows are visited from top to bottom, so the first hit stays while last is
                // overwritten by each later one.
                first = first < 0 ? y : first;
                last = y;
            }
    return {first, last};
}

// The rectangle is clipped to the image first, so pixels outside it are never read. If nothing is
// left, the loops do not run and the count is 0.
int Count(const QImage& image, const Colour& colour, QRect where)
{
    where &= image.rect();
    int count = 0;
    for (int y = where.top(); y <= where.bottom(); ++y)
        for (int x = where.left(); x <= where.right(); ++x)
            count += colour(image.pixel(x, y)) ? 1 : 0;
    return count;
}

// The opaque pixels 8-connected to the seed.
std::vector<QPoint> Connected(const QImage& image, QPoint seed, std::vector<bool>& seen)
{
    std::vector<QPoint> part;
    std::vector<QPoint> todo{seed};
    // Pixels are marked when they are pushed, not when they are popped; otherwise several
    // neighbours could push the same pixel and it would be listed more than once. The seed must be
    // opaque and not yet seen, which Parts checks.
    seen[seed.y() * image.width() + seed.x()] = true;
    while (!todo.empty()) {
        const QPoint p = todo.back();
        todo.pop_back();
        part.push_back(p);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const QPoint q(p.x() + dx, p.y() + dy);
                // The bounds test has to come first, because the index into seen is only valid
                // inside the image. The centre pixel, with dx and dy both 0, drops out because it
                // is already seen.
                if (image.rect().contains(q) && !seen[q.y() * image.width() + q.x()] && Opaque(image, q.x(), q.y())) {
                    seen[q.y() * image.width() + q.x()] = true;
                    todo.push_back(q);
                }
            }
    }
    return part;
}

// Splits the opaque pixels into connected shapes. The seen table is shared by all the fills, so
// each opaque pixel lands in exactly one part, and parts come in the order in which a row-by-row
// scan first meets them.
std::vector<std::vector<QPoint>> Parts(const QImage& image)
{
    std::vector<bool> seen(std::size_t(image.width()) * image.height(), false);
    std::vector<std::vector<QPoint>> parts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (Opaque(image, x, y) && !seen[y * image.width() + x])
                parts.push_back(Connected(image, QPoint(x, y), seen));
    return parts;
}

// Uniting with a null QRect gives the other rectangle, so the first point sets the bounds. An
// empty list returns a null rectangle.
QRect Bounds(const std::vector<QPoint>& points)
{
    QRect bounds;
    for (const QPoint& p : points)
        bounds |= QRect(p, QSize(1, 1));
    return bounds;
}

struct ShippedPicture {
    std::string file;
    int width;
    int height;
    // True when the picture may hold no transparent pixel at all; the outline check is then
    // skipped.
    bool opaque;
};

// Named by file, so CTest's test names do not carry the bytes of the case.
void PrintTo(const ShippedPicture& picture, std::ostream* out)
{
    *out << picture.file;
}

class ShippedPictures : public ::testing::TestWithParam<ShippedPicture> {};

// Pixels are fully opaque or fully transparent, and since every figure is
// drawn with black outlines, wherever it meets the transparent background
// its edge pixel is black.
TEST_P(ShippedPictures, HaveTheirSizeAndCleanEdges)
{
    const ShippedPicture& expected = GetParam();
    const QImage image = Load(expected.file);
    ASSERT_FALSE(image.isNull()) << expected.file;
    EXPECT_EQ(image.width(), expected.width);
    EXPECT_EQ(image.height(), expected.height);
    int transparent = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int alpha = qAlpha(image.pixel(x, y));
            ASSERT_TRUE(alpha == 0 || alpha == 255) << "alpha " << alpha << " at " << x << "," << y;
            transparent += alpha == 0 ? 1 : 0;
        }
    if (expected.opaque) {
        EXPECT_EQ(transparent, 0);
        return;
    }
    EXPECT_FALSE(Opaque(image, 0, 0)) << "the background is transparent";
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (!Opaque(image, x, y))
                continue;
            // Only the four direct neighbours count, so a pixel that touches the background at a
            // corner alone may have any colour. The image border is not background either: legs
            // cut off by the bottom row need no outline there.
            const bool edge = (x > 0 && !Opaque(image, x - 1, y)) || (x + 1 < image.width() && !Opaque(image, x + 1, y)) ||
                              (y > 0 && !Opaque(image, x, y - 1)) || (y + 1 < image.height() && !Opaque(image, x, y + 1));
            if (edge) {
                // ASSERT stops at the first bad pixel, where EXPECT could print thousands of
                // failures.
                ASSERT_TRUE(black(image.pixel(x, y))) << "not outlined at " << x << "," << y;
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Pictures, ShippedPictures,
                         ::testing::Values(ShippedPicture{"cab_background.png", 250, 180, true},
                                           ShippedPicture{"portrait.png", 200, 177, false},
                                           ShippedPicture{"back_standing.png", 70, 140, false},
                                           ShippedPicture{"back_bracing.png", 70, 140, false},
                                           ShippedPicture{"back_pressing.png", 70, 140, false},
                                           ShippedPicture{"icon.png", 32, 32, false},
                                           ShippedPicture{"icon_48.png", 48, 48, false},
                                           ShippedPicture{"icon_64.png", 64, 64, false},
                                           ShippedPicture{"icon_128.png", 128, 128, false},
                                           ShippedPicture{"icon_256.png", 256, 256, false}),
                         [](const ::testing::TestParamInfo<ShippedPicture>& info) { return Named(info.param.file); });

// Rebuilds the expected colour of each pixel from a base colour and three areas. The areas do not
// overlap, so the order of the tests below does not affect the result.
TEST(CabBackground, IsTheFourColoursExactly)
{
    const QImage image = Load("cab_background.png");
    ASSERT_EQ(image.size(), QSize(250, 180));
    for (int y = 0; y < 180; ++y)
        for (int x = 0; x < 250; ++x) {
            QRgb expected = qRgb(255, 234, 153);
            if (x >= 27 && x <= 159 && y >= 8 && y <= 27)
                expected = qRgb(65, 19, 0);
            // This is the one-pixel edge to the right of and below the rectangle above, shifted by
            // one: column 160 from row 9, and row 28 from column 28, meeting at (160, 28).
            if ((x == 160 && y >= 9 && y <= 28) || (y == 28 && x >= 28 && x <= 160))
                expected = qRgb(13, 11, 7);
            if (x >= 14 && x <= 178 && y >= 37)
                expected = qRgb(63, 255, 223);
            ASSERT_EQ(image.pixel(x, y), expected) << "at " << x << "," << y;
        }
}

// Selects the expectations that differ between the views: how far right the figure reaches, and
// whether the call button is covered.
enum class Pose { Standing, Bracing, Pressing };

struct BackView {
    std::string file;
    Pose pose;
    int drop;  // rows the figure stands lower than upright
};

void PrintTo(const BackView& view, std::ostream* out)
{
    *out << view.file;
}

class BackViews : public ::testing::TestWithParam<BackView> {};

// The figure is the part of the picture that holds the belt; the strain
// marks float apart from it.
std::vector<QPoint> Figure(const QImage& image, int drop)
{
    // The belt is searched for in row 88 plus the drop, so row 98 for the bracing view. The first
    // part with a belt pixel there is copied out.
    for (const auto& part : Parts(image))
        for (const QPoint& p : part)
            if (p.y() == 88 + drop && beltBlue(image.pixel(p.x(), p.y())))
                return part;
    // Without a belt the result is empty, its bounds are null, and the caller's checks on the
    // figure fail.
    return {};
}

TEST_P(BackViews, StandInTheirColumnsAndRows)
{
    const BackView& view = GetParam();
    const QImage image = Load(view.file);
    ASSERT_EQ(image.size(), QSize(70, 140));
    // Added to every row that moves with the figure; rows fixed to the picture's edge go without
    // it.
    const int d = view.drop;

    const QRect figure = Bounds(Figure(image, d));
    EXPECT_EQ(figure.top(), 4 + d) << "the hat's top";
    // No drop is added here, because the lowered figure is cut off by the picture and loses its
    // last ten rows instead of ending lower.
    EXPECT_EQ(figure.bottom(), 139) << "the legs reach the bottom edge";
    EXPECT_EQ(figure.left(), 11);
    // The raised hand accounts for the extra columns, 56 to 62, when pressing.
    EXPECT_EQ(figure.right(), view.pose == Pose::Pressing ? 62 : 55);

    // The hat with its band runs from row 4 to row 24, where the hair begins;
    // both are closed by a row of outline.
    const auto band = RowsOf(image, yellow, 11, 55);
    EXPECT_GE(band.first, 5 + d);
    EXPECT_EQ(band.second, 23 + d);
    EXPECT_GT(Count(image, hatPink, QRect(11, 4 + d, 45, 21)), 100) << "a pink hat";
    // The black outline is not dark blue, so the hair's own pixels start one row inside the span
    // named in the message and end one row before its end.
    EXPECT_EQ(RowsOf(image, darkBlue), std::make_pair(25 + d, 67 + d)) << "long dark-blue hair, rows 24 to 68";
    EXPECT_EQ(RowsOf(image, beltBlue), std::make_pair(88 + d, 89 + d)) << "the blue belt";
    for (int y : {88 + d, 89 + d})
        EXPECT_GE(Count(image, beltBlue, QRect(0, y, 70, 1)), 20) << "the belt goes round the waist at row " << y;

    // Pink uniform down to row 121, one row of hem, then orange legs.
    EXPECT_EQ(RowsOf(image, pink, 11, 55).second, 121 + d);
    // For an upright figure the pink ends at row 121, the hem is row 122 and the orange starts at
    // 123. With a drop of 10 it starts at 133.
    EXPECT_EQ(RowsOf(image, orange).first, 123 + d);
    // The end stays at the picture's edge, so 17 rows of legs are checked upright and only 7 when
    // bracing.
    for (int y = 123 + d; y < 140; ++y)
        EXPECT_GE(Count(image, orange, QRect(0, y, 70, 1)), 4) << "legs at row " << y;
}

// The call button falls on columns 54 to 59, rows 37 to 42 of the slot; the
// decorations of the cab wall behind her lie under her uniform.
TEST_P(BackViews, CoverWhatTheCabExpectsThemToCover)
{
    const BackView& view = GetParam();
    const QImage image = Load(view.file);
    ASSERT_EQ(image.size(), QSize(70, 140));

    // QRect takes left, top, width and height, so this is 36 pixels, the number a fully covered
    // button gives below. The bracing view has no demand on the button.
    const QRect button(54, 37, 6, 6);
    int covered = 0;
    for (int y = button.top(); y <= button.bottom(); ++y)
        for (int x = button.left(); x <= button.right(); ++x)
            covered += Opaque(image, x, y) ? 1 : 0;
    if (view.pose == Pose::Standing) {
        EXPECT_EQ(covered, 0) << "the call button shows beside her head";
    }
    if (view.pose == Pose::Pressing) {
        EXPECT_EQ(covered, 36) << "her hand hides the call button";
    }

    // These rows are not shifted by the drop, since the wall stays in place: all three poses must
    // cover the same 14 by 24 pixels.
    for (int y = 87; y <= 110; ++y)
        for (int x = 29; x <= 42; ++x)
            ASSERT_TRUE(Opaque(image, x, y)) << "the wall's line and circle show through at " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Pictures, BackViews,
                         ::testing::Values(BackView{"back_standing.png", Pose::Standing, 0},
                                           BackView{"back_bracing.png", Pose::Bracing, 10},
                                           BackView{"back_pressing.png", Pose::Pressing, 0}),
                         [](const ::testing::TestParamInfo<BackView>& info) { return Named(info.param.file); });

TEST(PressingBackView, RaisesAGlovedHandWithTheIndexFingerUp)
{
    const QImage image = Load("back_pressing.png");
    ASSERT_EQ(image.size(), QSize(70, 140));
    // Column 53 is shared with the edge of her head, so the hand is looked
    // for to the right of it, and its outline in it.
    const QRect hand(54, 29, 9, 20);
    QRect drawn;
    // The scan also takes in everything above the hand and to the right of it, so a stray opaque
    // pixel there widens drawn and fails the comparison with hand. It stops at row 48 because the
    // sleeve begins at row 49.
    for (int y = 0; y <= hand.bottom(); ++y)
        for (int x = hand.left(); x < 70; ++x)
            if (Opaque(image, x, y)) {
                drawn |= QRect(x, y, 1, 1);
                ASSERT_TRUE(glove(image.pixel(x, y)) || black(image.pixel(x, y))) << "glove colours only, at " << x << "," << y;
            }
    EXPECT_EQ(drawn, hand) << "the hand spans columns 54 to 62, rows 29 to 48";
    EXPECT_GE(Count(image, black, QRect(53, 38, 1, 10)), 8) << "the hand's outline in column 53";
    EXPECT_GT(Count(image, white, hand), 50) << "a white glove";

    // Counts the opaque pixels of one row in columns 53 to 62, outline included, so the result is
    // at most 10.
    auto widthAt = [&](int y) { return Count(image, [&](QRgb c) { return qAlpha(c) == 255; }, QRect(53, y, 10, 1)); };
    EXPECT_LE(widthAt(30), 4) << "only the finger at the top";
    EXPECT_GE(widthAt(42), 9) << "the fist below it";
    EXPECT_GT(Count(image, pink, QRect(53, 49, 10, 8)), 10) << "a pink sleeve under the hand";
}

TEST(BracingBackView, IsTheStandingFigureTenRowsLowerWithFourStrainMarks)
{
    const QImage standing = Load("back_standing.png");
    const QImage bracing = Load("back_bracing.png");
    ASSERT_EQ(standing.size(), QSize(70, 140));
    ASSERT_EQ(bracing.size(), QSize(70, 140));

    const std::vector<QPoint> figure = Figure(bracing, 10);
    ASSERT_FALSE(figure.empty());
    // Each pixel must match the one ten rows higher in the standing view; the belt pixel at row
    // 98, for instance, is compared with row 88.
    for (const QPoint& p : figure)
        ASSERT_EQ(bracing.pixel(p.x(), p.y()), standing.pixel(p.x(), p.y() - 10)) << "at " << p.x() << "," << p.y();
    // Only rows 0 to 129 are counted, because rows 130 to 139 would land below the picture once
    // lowered by ten.
    int standingAbove130 = 0;
    for (int y = 0; y < 130; ++y)
        for (int x = 0; x < 70; ++x)
            standingAbove130 += Opaque(standing, x, y) ? 1 : 0;
    // The loop above shows that every pixel of the lowered figure has its match. Equal totals then
    // show that no standing pixel is left without one.
    EXPECT_EQ(int(figure.size()), standingAbove130) << "nothing of her is missing or added";

    int marks = 0;
    // Keeps the upper part of the figure's bounds, down to row 79. The nearness check below takes
    // 40 more rows off the bottom, which leaves rows 14 to 39 for a figure whose top is at row 14.
    const QRect head = Bounds(figure) & QRect(0, 0, 70, 80);
    for (const auto& part : Parts(bracing)) {
        // The figure is recognised by its pixel count alone. A mark is limited to 12 by 12, so at
        // most 144 pixels, far fewer than the figure has.
        if (part.size() == figure.size())
            continue;
        ++marks;
        const QRect mark = Bounds(part);
        EXPECT_GT(Count(bracing, cyan, mark), 2) << "a cyan mark";
        EXPECT_LE(std::max(mark.width(), mark.height()), 12) << "a small mark";
        // The mark is grown by 12 pixels on every side and must then overlap the head's rectangle,
        // so a mark drifting further away fails.
        EXPECT_TRUE(mark.adjusted(-12, -12, 12, 12).intersects(head.adjusted(0, 0, 0, -40))) << "next to the head";
    }
    EXPECT_EQ(marks, 4);
}

// One expected feature: at least atLeast pixels of the colour family inside the rectangle. The
// text in what serves both as failure message and as part of the test name, so it must differ
// between entries for the same file.
struct Placement {
    std::string file;
    std::string what;
    Colour colour;
    QRect where;
    int atLeast;
};

void PrintTo(const Placement& part, std::ostream* out)
{
    *out << part.file << ": " << part.what;
}

class Placements : public ::testing::TestWithParam<Placement> {};

TEST_P(Placements, PutEachPartWhereItBelongs)
{
    const Placement& part = GetParam();
    const QImage image = Load(part.file);
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(Count(image, part.colour, part.where), part.atLeast) << part.what;
}

// The numbers are lower bounds in generous rectangles, not exact totals: the portrait's hat needs
// 400 of the 7200 pixels in its 120 by 60 area. Small redraws therefore pass, while a missing or
// misplaced part fails.
INSTANTIATE_TEST_SUITE_P(
    Pictures, Placements,
    ::testing::Values(Placement{"portrait.png", "pink hat on top", hatPink, QRect(50, 0, 120, 60), 400},
                      Placement{"portrait.png", "yellow hat band", yellow, QRect(50, 0, 120, 60), 100},
                      Placement{"portrait.png", "long dark-blue hair", darkBlue, QRect(0, 0, 200, 177), 3000},
                      Placement{"portrait.png", "pale face", pale, QRect(70, 60, 60, 60), 900},
                      Placement{"portrait.png", "brown eyes", brown, QRect(70, 80, 60, 30), 100},
                      Placement{"portrait.png", "pink uniform", pink, QRect(30, 130, 140, 47), 2000},
                      Placement{"portrait.png", "yellow collar", yellow, QRect(65, 125, 70, 40), 200},
                      Placement{"portrait.png", "white glove raised at the left", white, QRect(0, 50, 65, 70), 500},
                      Placement{"portrait.png", "pale badge at the lower right", pale, QRect(120, 140, 80, 37), 100},
                      Placement{"icon.png", "pink hat on top", hatPink, QRect(8, 0, 24, 12), 30},
                      Placement{"icon.png", "face", pale, QRect(12, 14, 16, 12), 60},
                      Placement{"icon.png", "brown eyes", brown, QRect(12, 16, 16, 8), 6},
                      Placement{"icon.png", "dark-blue hair", darkBlue, QRect(0, 0, 32, 32), 100},
                      Placement{"icon.png", "white glove raised at the left", white, QRect(0, 0, 12, 20), 40}),
    [](const ::testing::TestParamInfo<Placement>& info) { return Named(info.param.file, info.param.what); });

// Tilted to the upper right: the hat's top is higher on the right.
TEST(Hats, TiltToTheUpperRight)
{
    for (const auto& [file, hat] : std::vector<std::pair<std::string, QRect>>{{"portrait.png", QRect(50, 0, 120, 60)},
                                                                             {"icon.png", QRect(8, 0, 24, 12)}}) {
        const QImage image = Load(file);
        ASSERT_FALSE(image.isNull()) << file;
        // Cropping makes the columns count from 0, so the halves are 0 to 59 and 60 to 119 for the
        // portrait, and 0 to 11 and 12 to 23 for the icon.
        const QImage crown = image.copy(hat);
        const int middle = crown.width() / 2;
        const int leftTop = RowsOf(crown, hatPink, 0, middle - 1).first;
        const int rightTop = RowsOf(crown, hatPink, middle, crown.width() - 1).first;
        ASSERT_GE(leftTop, 0) << file;
        // RowsOf gives -1 when it finds no pink, and -1 would pass the comparison below as if the
        // right side were higher.
        ASSERT_GE(rightTop, 0) << file;
        EXPECT_LT(rightTop, leftTop) << file;
    }
}

TEST(Icons, AreTheSmallIconEnlargedPixelForPixel)
{
    const QImage icon = Load("icon.png");
    ASSERT_EQ(icon.size(), QSize(32, 32));
    for (int size : {48, 64, 128, 256}) {
        const QImage big = Load("icon_" + std::to_string(size) + ".png");
        ASSERT_EQ(big.size(), QSize(size, size));
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Takes the source pixel under the centre of the enlarged one, in integers only.
                // At size 48, columns 0 to 5 read source columns 0, 1, 1, 2, 3, 3; the last
                // column, 47, gives 95 * 32 / 96 = 31, still inside the icon.
                const QRgb source = icon.pixel((2 * x + 1) * 32 / (2 * size), (2 * y + 1) * 32 / (2 * size));
                const QRgb pixel = big.pixel(x, y);
                // Two fully transparent pixels count as equal even if their invisible colour
                // values differ.
                ASSERT_TRUE(pixel == source || (qAlpha(pixel) == 0 && qAlpha(source) == 0))
                    << size << " at " << x << "," << y;
            }
    }
}

} // namespace
