// The cab's background, the attendant's portrait and back views, and the
// icon, drawn with the pixel-art kit.

#include "windows/pictures/figures.h"

#include "windows/pictures/pixel_art.h"

#include <utility>
#include <vector>

namespace Pictures {

namespace {

// Colours the cab is built around.
constexpr QRgb wall = Opaque(255, 234, 153);
constexpr QRgb indicatorPanel = Opaque(65, 19, 0);
constexpr QRgb panelShadow = Opaque(13, 11, 7);
constexpr QRgb doorway = Opaque(63, 255, 223);

// The attendant's palette.
constexpr QRgb pink = Opaque(255, 0, 170);
// Names ending in Shade or Light are the darker and paler tones laid over a base colour inside its
// outline. Icon's palette reads these constants too, so a change here recolours the icon along
// with the larger figures.
constexpr QRgb pinkShade = Opaque(192, 0, 128);
constexpr QRgb pinkLight = Opaque(255, 112, 208);
constexpr QRgb yellow = Opaque(255, 230, 0);
constexpr QRgb yellowShade = Opaque(214, 168, 0);
constexpr QRgb hair = Opaque(40, 48, 132);
constexpr QRgb hairShade = Opaque(24, 28, 86);
constexpr QRgb hairLight = Opaque(84, 104, 196);
constexpr QRgb skin = Opaque(255, 230, 210);
constexpr QRgb skinShade = Opaque(240, 188, 166);
constexpr QRgb blush = Opaque(255, 160, 184);
constexpr QRgb eyeBrown = Opaque(156, 84, 32);
constexpr QRgb eyeDark = Opaque(84, 40, 12);
constexpr QRgb eyeLight = Opaque(214, 148, 72);
constexpr QRgb mouthRed = Opaque(214, 56, 84);
constexpr QRgb white = Opaque(255, 255, 255);
constexpr QRgb whiteShade = Opaque(196, 202, 224);
constexpr QRgb belt = Opaque(0, 0, 255);
constexpr QRgb beltShade = Opaque(0, 0, 168);
constexpr QRgb legs = Opaque(255, 128, 0);
constexpr QRgb legsShade = Opaque(204, 92, 0);
constexpr QRgb badge = Opaque(255, 250, 222);
constexpr QRgb strain = Opaque(0, 255, 255);

}  // namespace

// Plain fills in painter's order, without ink outlines, so each later box covers what lies under
// it. The wall colour leaves no pixel transparent, which is why the alpha channel can be dropped
// at the end.
QImage CabBackground()
{
    Canvas cab(250, 180, wall);
    const Shapes& s = cab.Shape();
    cab.Fill(s.Box(27, 8, 159, 27), indicatorPanel);
    // A drop shadow one pixel to the right of the panel and below it. The panel ends at column 159
    // and row 27, so the strips take column 160 from row 9 and row 28 from column 28.
    cab.Fill(s.Box(160, 9, 160, 28) | s.Box(28, 28, 160, 28), panelShadow);
    cab.Fill(s.Box(14, 37, 178, 179), doorway);
    return cab.Image().convertToFormat(QImage::Format_RGB32);
}

// Painted back to front: legs, uniform, arms, hair, hat. The pose changes only her right arm and
// the hand added at the end. Apart from the hat and the raised arm and hand, the shapes mirror
// about x = 33.5, so a corner moved to x needs its partner at 67 - x.
QImage BackView(Pose pose)
{
    Canvas back(70, 140);
    const Shapes& s = back.Shape();

    // The legs start at 116, hidden by the skirt down to row 122, and run to y = 140, the canvas's
    // foot. Being cut off there, they get no ink line underneath.
    const Mask leftLeg = s.Polygon({{20, 116}, {31, 116}, {31, 126}, {30, 134}, {29.5, 140}, {22, 140}, {21, 132}, {20.5, 124}});
    const Mask rightLeg = s.Polygon({{36, 116}, {47, 116}, {46.5, 124}, {46, 132}, {45, 140}, {37.5, 140}, {37, 134}, {36, 126}});
    back.Draw(leftLeg, legs);
    back.Draw(rightLeg, legs);
    back.Shade(leftLeg, s.Columns(20, 22), legsShade);
    back.Shade(rightLeg, s.Columns(36, 38), legsShade);

    const Mask uniform = s.Polygon({{24, 50}, {43, 50}, {47, 53}, {52, 56}, {53.5, 60}, {52, 72}, {49, 82},
                                    {47.5, 88}, {50, 100}, {53, 112}, {54.5, 123}, {12.5, 123}, {14, 112},
                                    {17, 100}, {19.5, 88}, {18, 82}, {15, 72}, {13.5, 60}, {15, 56}, {20, 53}});
    back.Draw(uniform, pink);
    // Rim(-3, 0) takes the pixels with the outside three columns to their left. The outline uses
    // up the first of those columns, so the shade is two pixels wide.
    back.Fill(uniform.Rim(-3, 0), pinkShade);
    back.Shade(uniform, s.Polygon({{14, 90}, {20, 90}, {24, 123}, {12, 123}}), pinkShade);
    back.Shade(uniform, s.Rows(90, 91), pinkShade);
    back.Line(33, 92, 33, 121, pinkShade);
    back.Line(26, 96, 24, 121, pinkShade);
    back.Line(41, 96, 43, 121, pinkShade);
    // Going through Inner keeps the ink at both sides of the waist. The darker left end must
    // follow, since it repaints part of row 89.
    back.Fill(uniform.Inner() & s.Rows(88, 89), belt);
    back.Fill(uniform.Inner() & s.Rows(89, 89) & s.Columns(0, 24), beltShade);

    const Mask leftArm = s.Stroke({{16.5, 58}, {14.5, 89}}, 3.5);
    back.Draw(leftArm, pink);
    back.Shade(leftArm, s.Columns(0, 13), pinkShade);
    const Mask leftGlove = s.Ellipse(14.5, 94, 3.5, 4.5);
    back.Draw(leftGlove, white);
    back.Shade(leftGlove, s.Columns(0, 13), whiteShade);

    // Either arm is painted before the hair, so the hair falls over the shoulder.
    if (pose == Pose::Standing) {
        const Mask rightArm = s.Stroke({{50.5, 58}, {52.5, 89}}, 3.5);
        back.Draw(rightArm, pink);
        back.Shade(rightArm, s.Columns(0, 50), pinkShade);
        const Mask rightGlove = s.Ellipse(52.5, 94, 3.5, 4.5);
        back.Draw(rightGlove, white);
        back.Shade(rightGlove, s.Columns(0, 51), whiteShade);
    } else {
        // The middle point is the elbow. The stroke's round end reaches 3.5 above its last point,
        // to y = 45.5, where the fist painted after the hat covers it.
        const Mask raisedArm = s.Stroke({{49, 60}, {57, 57}, {58, 49}}, 3.5);
        back.Draw(raisedArm, pink);
        back.Shade(raisedArm, s.Columns(0, 56), pinkShade);
    }

    const Mask head = s.Ellipse(33.5, 35, 20, 18);
    const Mask fall = s.Polygon({{17, 40}, {17.5, 50}, {16.5, 60}, {15.5, 66}, {17, 69}, {20, 65}, {23.5, 69}, {27, 65},
                                 {30.5, 69}, {33.5, 65}, {36.5, 69}, {40, 65}, {43.5, 69}, {47, 65},
                                 {50, 69}, {51.5, 66}, {50.5, 60}, {49.5, 50}, {50, 40}});
    // The head is cut at row 24, which is also the hat band's lowest row, so the hair's top ink
    // line disappears under the band. Without the cut, hair could show around the crown.
    const Mask hairMask = (head | fall) & s.Rows(24, 139);
    back.Draw(hairMask, hair);
    // Shade gathers at the lower left and along the ends of the hair, and rows 25 and 26 act as
    // the hat's shadow just below the band.
    back.Fill(hairMask.Rim(-4, 3) | (hairMask.Inner() & s.Rows(25, 26)) | hairMask.Rim(0, 4), hairShade);
    // Subtracting a smaller ellipse set one pixel higher leaves a crescent that is thickest at the
    // bottom, about three rows. Starting at row 29 drops its upper half and keeps it clear of the
    // hat's shadow.
    back.Fill(hairMask.Inner() & (s.Ellipse(33.5, 28, 16, 6.5) - s.Ellipse(33.5, 27, 14.5, 4.8)) & s.Rows(29, 40),
              hairLight);
    for (int x : {22, 28, 39, 45})
        back.Line(x, 36, x + (x < 33 ? -1 : 1), 62, hairShade);

    // A negative turn lifts the right side. The crown's lower left corner would then hang to about
    // y = 26.5, below the band, so everything under row 19 is cut away and the band hides the cut.
    const Mask crown = s.Turned({34, 14}, -12, {{-15, -7}, {15, -7}, {18, -4}, {18, 9}, {-18, 9}, {-18, -4}}) & s.Rows(0, 19);
    const Mask band = s.Polygon({{14, 18}, {53, 16}, {54, 25}, {13, 25}}) & s.Columns(14, 53);
    const Mask hat = crown | band;
    back.Draw(hat, pink);
    back.Fill(crown.Rim(-3, 3) - band, pinkShade);
    // Where the light and shaded rims overlap at the corners, the shade wins.
    back.Fill(crown.Rim(2, -2) - crown.Rim(-3, 3), pinkLight);
    back.Draw(band, yellow);
    back.Fill(band.Rim(0, 2) | band.Rim(-3, 0), yellowShade);

    // This has to come after the hair and hat, because the hand is in front of both and the fist
    // overlaps the hair's right side.
    if (pose == Pose::Pressing) {
        // Her right hand is on the call button, index finger up.
        const Mask fist = s.Polygon({{54, 37}, {62, 37}, {63, 39}, {63, 48}, {61, 49}, {55, 49}, {53, 47}, {53, 39}});
        const Mask finger = s.Polygon({{56, 31}, {57, 29}, {59, 29}, {60, 31}, {60, 38}, {56, 38}});
        const Mask hand = fist | finger;
        back.Draw(hand, white);
        // Rims two pixels deep leave a single shaded pixel inside the outline, on the left and
        // along the bottom.
        back.Fill(hand.Rim(-2, 0) | hand.Rim(0, 2), whiteShade);
        back.Line(56, 42, 61, 42, whiteShade);
        back.Line(56, 45, 61, 45, whiteShade);
    }

    return Outlined(back.Image());
}

// Layers go from the back hair through neck, uniform, collar, face and eyes to the front hair, hat
// and waving hand. Each one hides the ink of those below it, so moving a block changes which lines
// survive. Shapes that reach y = 177 run off the bottom and stay open there.
QImage Portrait()
{
    Canvas portrait(200, 177);
    const Shapes& s = portrait.Shape();

    const Mask backHair = s.Ellipse(102, 84, 52, 50) |
                          s.Polygon({{52, 84}, {47, 120}, {40, 160}, {44, 177}, {160, 177}, {164, 160}, {157, 120}, {152, 84}});
    portrait.Draw(backHair, hair);
    portrait.Shade(backHair, s.Ellipse(102, 130, 46, 60), hairShade);

    const Mask neck = s.Box(90, 108, 112, 140);
    portrait.Draw(neck, skin);
    // The face painted later ends at y = 124, so below the chin only rows 124 to 126 of this
    // shadow remain in view.
    portrait.Shade(neck, s.Rows(108, 126), skinShade);

    const Mask body = s.Polygon({{36, 177}, {40, 156}, {52, 140}, {78, 131}, {124, 131}, {150, 140}, {162, 156}, {166, 177}});
    portrait.Draw(body, pink);
    portrait.Shade(body, s.Polygon({{36, 177}, {40, 156}, {52, 140}, {62, 137}, {56, 160}, {58, 177}}) |
                             s.Polygon({{166, 177}, {162, 156}, {150, 140}, {146, 139}, {154, 160}, {156, 177}}),
                   pinkShade);
    portrait.Line(101, 152, 101, 176, pinkShade);
    portrait.Dot(96, 164, ink); // buttons
    portrait.Dot(96, 174, ink);

    // The uniform has covered the neck from row 131 down, and this triangle puts skin back in the
    // opening. The collars then lie over its slanting sides.
    const Mask vNeck = s.Polygon({{88, 131}, {114, 131}, {101, 152}});
    portrait.Draw(vNeck, skin);
    portrait.Shade(vNeck, s.Rows(0, 135), skinShade);
    const Mask leftCollar = s.Polygon({{76, 130}, {90, 130}, {101, 151}, {96, 160}, {70, 146}});
    const Mask rightCollar = s.Polygon({{126, 130}, {112, 130}, {101, 151}, {106, 160}, {132, 146}});
    portrait.Draw(leftCollar, yellow);
    portrait.Draw(rightCollar, yellow);
    portrait.Shade(leftCollar, s.Polygon({{70, 146}, {96, 160}, {98, 156}, {74, 143}}), yellowShade);
    portrait.Shade(rightCollar, s.Polygon({{132, 146}, {106, 160}, {104, 156}, {128, 143}}), yellowShade);

    const Mask badgeMask = s.Box(132, 152, 150, 163);
    portrait.Draw(badgeMask, badge);
    portrait.Line(135, 156, 147, 156, whiteShade);
    portrait.Line(135, 159, 144, 159, whiteShade);

    // Ellipse and chin are joined into one mask before drawing, so no ink line crosses the cheeks.
    const Mask face = s.Ellipse(101, 84, 33, 34) |
                      s.Polygon({{70, 92}, {77, 108}, {90, 120}, {101, 124}, {112, 120}, {125, 108}, {132, 92}});
    portrait.Draw(face, skin);

    // Built now for the shadow it casts on the face, but drawn only after the eyes so that its
    // points can hang over them.
    const Mask fringe = (s.Ellipse(101, 76, 37, 30) & s.Rows(0, 70)) |
                        s.Polygon({{64, 66}, {66, 92}, {74, 76}, {80, 90}, {88, 74}, {97, 88}, {103, 72},
                                   {112, 88}, {120, 74}, {126, 90}, {134, 76}, {138, 94}, {139, 66}});
    // The fringe moved one pixel right and three down, minus itself, is the shadow. It goes on
    // before the eyes, which must not be darkened by it.
    portrait.Shade(face, fringe.Shifted(1, 3) - fringe, skinShade);

    // The centres come out at 85.5 and 117.5. Lashes are multiplied by side and so mirror, while
    // the white glints use fixed offsets and sit to the same side in both eyes, as from one light.
    for (int side : {-1, 1}) {
        const double cx = 101.5 + side * 16;
        const Mask eye = s.Ellipse(cx, 97, 6.5, 9);
        const Mask pupil = s.Ellipse(cx, 99, 3, 4.5);
        const Mask eyeWhite = s.Ellipse(cx, 97.5, 9, 8.5) & s.Rows(89, 120);
        portrait.Fill(eyeWhite, white);
        // Only the lower part of the white is inked here; the lash stroke closes the eye from
        // above.
        portrait.Fill(eyeWhite.Edge() & s.Rows(98, 120), ink);
        portrait.Fill(eye, eyeBrown);
        // The iris is layered: dark at the top, then the pupil, then a light lower part that
        // leaves the pupil out. Its ink edge comes after these fills because they run over it.
        portrait.Fill(eye & s.Rows(0, 92), eyeDark);
        portrait.Fill(pupil, eyeDark);
        portrait.Fill((eye & s.Rows(102, 106)) - pupil, eyeLight);
        portrait.Fill(eye.Edge(), ink);
        portrait.Fill(s.Box(int(cx) - 4, 92, int(cx) - 2, 95), white);
        portrait.Dot(int(cx) + 2, 102, white);
        portrait.Fill(s.Stroke({{cx - 8 * side, 90}, {cx - 3 * side, 87.5}, {cx + 3 * side, 87.5}, {cx + 9 * side, 89},
                                {cx + 11 * side, 92}},
                               1.2),
                      ink);
        portrait.Line(int(cx) - 5, 110, int(cx) + 4, 110, blush);
        portrait.Line(int(cx) - 4, 111, int(cx) + 3, 111, blush);
    }
    portrait.Dot(101, 106, skinShade);
    portrait.Dot(102, 107, skinShade);
    const Mask mouth = s.Polygon({{95, 112}, {108, 112}, {104, 117}, {99, 117}});
    portrait.Draw(mouth, mouthRed);
    portrait.Fill(s.Box(97, 113, 106, 113), white);

    const Mask leftLock = s.Polygon({{62, 70}, {72, 74}, {74, 110}, {70, 150}, {62, 162}, {58, 130}, {60, 100}});
    const Mask rightLock = s.Polygon({{140, 70}, {130, 74}, {128, 110}, {132, 150}, {140, 162}, {144, 130}, {142, 100}});
    // One mask for fringe and locks gives them a common outline with no seams where they meet.
    const Mask frontHair = fringe | leftLock | rightLock;
    portrait.Draw(frontHair, hair);
    portrait.Shade(frontHair, s.Polygon({{58, 120}, {70, 118}, {64, 164}}) | s.Polygon({{144, 120}, {132, 118}, {138, 164}}),
                   hairShade);
    // A slanting crescent of shine. Its -14 matches the hat's tilt but is written separately, so
    // changing the tilt does not turn it.
    portrait.Shade(frontHair, s.Ellipse(96, 60, 27, 7, -14) - s.Ellipse(96, 59, 25, 4.5, -14), hairLight);
    for (const auto& [x0, x1] : std::vector<std::pair<int, int>>{{80, 84}, {92, 93}, {110, 109}, {122, 118}})
        portrait.Line(x0, 66, x1, 78, hairShade);

    // A pillbox hat, tilted to the upper right, resting on the hair.
    const Point hatFoot{108, 55};
    const double tilt = -14;
    const Point top = Turn(hatFoot, tilt, {0, -20});
    const Mask hatBody = s.Turned(hatFoot, tilt, {{-37, -20}, {37, -20}, {38, -2}, {30, 1}, {-30, 1}, {-38, -2}}) |
                         s.Ellipse(top.x, top.y, 37.5, 7, tilt);
    const Mask hatTop = s.Ellipse(top.x, top.y, 37.5, 7, tilt);
    const Mask band = hatBody & s.Turned(hatFoot, tilt, {{-40, -9}, {40, -9}, {40, 4}, {-40, 4}});
    portrait.Draw(hatBody, pink);
    portrait.Shade(hatBody, s.Turned(hatFoot, tilt, {{-40, -20}, {-28, -20}, {-30, 4}, {-40, 4}}), pinkShade);
    // Only the near half of the lid's rim, from local y = -20 down, gets this softer line. The far
    // half is the hat's own ink outline.
    portrait.Fill(hatTop.Edge() & s.Turned(hatFoot, tilt, {{-40, -20}, {40, -20}, {40, 0}, {-40, 0}}), pinkShade);
    portrait.Shade(hatBody, s.Ellipse(Turn(hatFoot, tilt, {14, -22}).x, Turn(hatFoot, tilt, {14, -22}).y, 12, 3, tilt),
                   pinkLight);
    portrait.Fill(band, ink);
    portrait.Fill(band.Inner(), yellow);
    portrait.Fill(band.Inner() & s.Turned(hatFoot, tilt, {{-40, -2}, {40, -2}, {40, 4}, {-40, 4}}), yellowShade);
    const Point emblem = Turn(hatFoot, tilt, {4, -4.5});
    const Mask emblemMask = s.Ellipse(emblem.x, emblem.y, 5, 5);
    portrait.Draw(emblemMask, pink);
    portrait.Shade(emblemMask, s.Ellipse(emblem.x - 1, emblem.y - 1, 2, 2), pinkLight);

    // Her right hand, raised and open, white glove towards the viewer.
    const Mask sleeve = s.Stroke({{58, 150}, {44, 124}, {40, 114}}, 10);
    portrait.Draw(sleeve, pink);
    portrait.Shade(sleeve, s.Polygon({{28, 110}, {36, 108}, {46, 130}, {50, 156}, {40, 160}}), pinkShade);
    const Mask palm = s.Ellipse(38, 97, 12.5, 13);
    Mask hand = palm | s.Stroke({{45, 104}, {56, 91}}, 4);
    std::vector<Mask> fingers;
    // Each pair is a fingertip's x and y. The root lies a fifth farther from x = 37 than the tip:
    // 25.5 gives 23.2 and 47.5 gives 49.6.
    for (const auto& [x, tip] : std::vector<std::pair<double, double>>{{25.5, 76}, {32.5, 68}, {40, 67}, {47.5, 72}}) {
        fingers.push_back(s.Stroke({{x + (x - 37) * 0.2, 92}, {x, tip}}, 3.5));
        hand |= fingers.back();
    }
    portrait.Draw(hand, white);
    portrait.Fill(hand.Rim(-3, 0) & s.Rows(84, 120), whiteShade);
    // Neighbouring fingers are about 7 apart with a radius of 3.5, so they merge in the hand's
    // mask and lose the lines between them. Each finger's own edge is inked again, except inside
    // the palm, where it would cut across the glove.
    for (const Mask& finger : fingers)
        portrait.Fill(finger.Edge() - palm.Inner(), ink);
    portrait.Line(44, 100, 48, 96, whiteShade);
    // Drawn last so that it covers the join between sleeve and palm.
    const Mask cuff = s.Stroke({{30, 110}, {48, 112}}, 4);
    portrait.Draw(cuff, white);
    portrait.Shade(cuff, s.Rows(113, 120), whiteShade);

    return Outlined(portrait.Image());
}

QImage Icon()
{
    // The loop below reads 32 characters from each of 32 strings without checking lengths, so both
    // counts must hold.
    static const char* const rows[] = {
        "................................",
        "................................",
        ".......................kkkkkk...",
        "....kk...........kkkkkkplllppk..",
        ".kkkwwkkk..kkkkkkplllppppppppk..",
        "kwwkwwkwwkkPpppppppppppppppppk..",
        "kwwkwwkwwkkPpppppppppppyyyyyyk..",
        "kwwkwwkwwkkPpppppyyyyyyyyyyyyk..",
        "kwwkwwkwwkkyyyyyyyyyyyykkkkkkk..",
        "kWwkwwkwwkkYYYYYYkkkkkkhLLLhhhk.",
        "kWwwwwwwwkkkkkkkkLLLhhhhhhhhhhk.",
        "kWwwwwwwwkkhhhhhhhhhhhhhhhhhhhk.",
        "kWwwwwwwwwwkhhhhhhhhhhhhhhhhhhk.",
        "kWwwwwwwwwwkhhhhhhhhhhhhhhhhhhk.",
        "kWwwwwwwwkkhhhhhhhhhkhhhhhhhhhk.",
        ".kWwwwwwwkkhhhhkhhhkSkhhhkhhhhk.",
        "..kkkkkkk.khhhkSkhkSsSkhkSkhhhk.",
        ".kwwwwwwwkkhhkskkkkssskkkkskhhk.",
        ".kWWWWWWWkkhhkssEEsssssEEsskhhk.",
        ".kkkkkkkkkkhhksswEssssswEsskhhk.",
        ".kPppppppkkhhksseessssseesskhhk.",
        ".kPppppppkkhhksseEssssseEsskhhk.",
        ".kPppppppkkhhkbbsssssssssbbkhhk.",
        ".kPppppppkkhhhkssssssssssskhhhk.",
        ".kPppppppkkHHHkkssssmmssskkHHHk.",
        ".kPppppppkkHHHHHkkssssskkHHHHHk.",
        ".kPppppppkkHHHkkyykksskkyykkHHk.",
        ".kPppppppkkHHkyyyyykkkyyyyykHHk.",
        "..kPpppppkkkkpkyyyyyykyyyyykkkk.",
        "..kPpppppkkppppkYyyyykyyyYkpppk.",
        "...kPppppkkpppppkkYyykyYkkppppk.",
        "...kPppppkpppppppppkkkkpppppppk."
    };
    // Case matters: 'p' is pink and 'P' its shade. A character with no entry, such as '.', leaves
    // its pixel transparent.
    const std::vector<std::pair<char, QRgb>> palette = {
        {'k', ink}, {'p', pink}, {'P', pinkShade}, {'l', pinkLight}, {'y', yellow}, {'Y', yellowShade},
        {'h', hair}, {'H', hairShade}, {'L', hairLight}, {'s', skin}, {'S', skinShade}, {'b', blush},
        {'e', eyeBrown}, {'E', eyeDark}, {'m', mouthRed}, {'w', white}, {'W', whiteShade}};
    Canvas icon(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            for (const auto& [key, colour] : palette)
                if (rows[y][x] == key)
                    icon.Dot(x, y, colour);
    return icon.Image();
}

QImage Bracing()
{
    const QImage standing = BackView(Pose::Standing);
    Canvas bracing(70, 140);
    QImage& image = bracing.Image();
    // Row y takes row y - 10 of the standing view, so rows 0 to 9 stay clear and the lowest ten
    // rows of the legs drop out.
    for (int y = 10; y < 140; ++y)
        for (int x = 0; x < 70; ++x)
            image.setPixel(x, y, standing.pixel(x, y - 10));

    const Shapes& s = bracing.Shape();
    // The marks must follow the copy, which overwrites every pixel from row 10 down, transparent
    // ones included. They show in the result because image refers to the canvas's own picture.
    const std::vector<std::pair<Point, Point>> marks = {
        {{6, 14}, {11, 19}}, {{2, 28}, {8, 29}}, {{61, 8}, {56, 13}}, {{65, 23}, {59, 25}}};
    for (const auto& [from, to] : marks)
        bracing.Draw(s.Stroke({from, to}, 1.8), strain);
    return image;
}

}  // namespace Pictures
