// The six help pages: swapping, special jewels and how they are made, the multicolour jewel, the
// special combinations, the four modes and the support items. Each is a light card with a title,
// small pictures drawn with the game's own jewels, and plain sentences.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/assetgen/Paint.h"
#include "tools/assetgen/Recipes.h"
#include "tools/assetgen/draw/JewelArt.h"
#include "tools/assetgen/draw/UiArt.h"

namespace assetgen {
namespace {

// Paints the help pages as recipes of one fixed size, which addHelpPageRecipes() registers as
// help_page_1.png to help_page_6.png. A page function calls card() first, because the card's
// background covers the whole sheet, and then works downwards with a running y. paragraph()
// returns the y from which the page goes on, so what follows moves with the length of the text;
// captions beside a picture ignore that result and rely on fixed steps. The pictures come from the
// same jewel and icon functions as the game's own art, so a change there shows here too.
constexpr int kPageWidth = 540;
constexpr int kPageHeight = 620;
constexpr Color kText = Color::hex(0x2a1a48);
constexpr double kTextSize = 19;

void card(cairo_t* cr, int page, const std::string& title) {
    // The card keeps 4 pixels off the picture's edge, so the 3-pixel border, half of it outside
    // the outline, stays 2.5 pixels inside and is not cut.
    roundedRect(cr, 4, 4, kPageWidth - 8, kPageHeight - 8, 24);
    fillVertical(cr, 4, kPageHeight - 4, Color::hex(0xfdfbff), Color::hex(0xe6ddf6));
    roundedRect(cr, 4, 4, kPageWidth - 8, kPageHeight - 8, 24);
    setColor(cr, Color::hex(0x8a6ad0));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    TextStyle style;
    style.size = 34;
    style.top = Color::hex(0x7a3ad0);
    style.bottom = Color::hex(0x3a1a80);
    drawText(cr, title, kPageWidth / 2.0, 44, style);
    TextStyle number;
    number.size = 16;
    number.top = number.bottom = Color::hex(0x8a7aa8);
    // The total is written out here and has to change together with the page list in
    // addHelpPageRecipes(). The page number comes from the caller and is not checked against the
    // file name.
    drawText(cr, std::to_string(page) + " / 6", kPageWidth / 2.0, kPageHeight - 24, number);
}

// The defaults give a text column 540 - 64 = 476 wide with margins of 32 on both sides. Callers
// that put text beside a picture pass their own x and width, and must keep the sum of the two
// below the page width.
double paragraph(cairo_t* cr, const std::string& text, double y, double x = 32,
                 double width = kPageWidth - 64) {
    return drawParagraph(cr, text, x, y, width, Typeface::Sans, kTextSize, kText);
}

void arrow(cairo_t* cr, double x0, double y0, double x1, double y1) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    setColor(cr, Color::hex(0xe05a1a));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // The direction comes from atan2(), so vertical arrows work as well as level ones. The tip
    // lies 4 pixels beyond the end point and the two back corners 14 pixels behind it, 0.5 radians
    // to either side. An arrow ending at x 268 has its tip at 272 and its back corners near 255.7,
    // 6.7 above and below the shaft.
    const double angle = std::atan2(y1 - y0, x1 - x0);
    cairo_move_to(cr, x1 + std::cos(angle) * 4, y1 + std::sin(angle) * 4);
    cairo_line_to(cr, x1 - std::cos(angle - 0.5) * 14, y1 - std::sin(angle - 0.5) * 14);
    cairo_line_to(cr, x1 - std::cos(angle + 0.5) * 14, y1 - std::sin(angle + 0.5) * 14);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// (x, y) is the corner of the first cell; the dark backing reaches 4 pixels further out on each
// side. A cell is drawn 1 pixel smaller all round, which leaves lines of 2 pixels between
// neighbours. Callers put a jewel in column c at x + c * cell + cell / 2.
void cellGrid(cairo_t* cr, double x, double y, int cols, int rows, double cell) {
    roundedRect(cr, x - 4, y - 4, cols * cell + 8, rows * cell + 8, 10);
    setColor(cr, Color::hex(0x2a1c5e));
    cairo_fill(cr);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            roundedRect(cr, x + c * cell + 1, y + r * cell + 1, cell - 2, cell - 2, 5);
            setColor(cr, (r + c) % 2 == 0 ? Color::hex(0x3a2a78) : Color::hex(0x31226a));
            cairo_fill(cr);
        }
    }
}

void swapPage(cairo_t* cr) {
    card(cr, 1, "Swap and Match");
    // Five cells of 52 make 260, so x = (540 - 260) / 2 = 140 centres the grid on the page.
    const double cell = 52, x = 140, y = 80;
    cellGrid(cr, x, y, 5, 2, cell);
    // The middle column is the swap to show: its red jewel (0) goes down and the green one (1)
    // comes up, which turns the lower row into 0, 0, 0, 0, 5, a line of four. Changing these
    // numbers can leave the arrows pointing at a swap that matches nothing.
    const int top[5] = {1, 4, 0, 6, 3};
    const int bottom[5] = {0, 0, 1, 0, 5};
    for (int c = 0; c < 5; ++c) {
        drawJewel(cr, top[c], x + c * cell + cell / 2, y + cell / 2, 21);
        drawJewel(cr, bottom[c], x + c * cell + cell / 2, y + cell * 1.5, 21);
    }
    // One arrow down and one up, 22 pixels either side of the middle column's centre at x 270,
    // just outside the jewels' radius of 21.
    arrow(cr, x + 2.5 * cell + 22, y + cell * 0.45, x + 2.5 * cell + 22, y + cell * 1.45);
    arrow(cr, x + 2.5 * cell - 22, y + cell * 1.55, x + 2.5 * cell - 22, y + cell * 0.55);
    double line = y + 2 * cell + 44;
    line = paragraph(
        cr,
        "Tap a jewel, then tap one of its neighbours to swap the two. You can also slide a jewel onto "
        "its neighbour.\n\n"
        "A swap stays only when it lines up three or more jewels of one colour in a row or a column; "
        "otherwise the jewels swap back.\n\n"
        "The lined-up jewels vanish, the jewels above fall down and new ones drop in. Lines made by "
        "falling jewels are combos: each step of a combo scores more. Big combos earn praise!",
        line);
}

void specialPage(cairo_t* cr) {
    card(cr, 2, "Special Jewels");
    double y = 86;
    // Four in a line.
    cellGrid(cr, 36, y, 4, 1, 46);
    for (int c = 0; c < 4; ++c) drawJewel(cr, 6, 36 + c * 46 + 23, y + 23, 19);
    arrow(cr, 232, y + 23, 268, y + 23);
    drawThunderJewel(cr, 6, 305, y + 23, 24);
    paragraph(cr, "Four in a line make a thunder jewel.", y + 2, 345, 175);
    y += 88;
    y = paragraph(
        cr,
        "When a thunder jewel goes, it clears its whole row or column: the way its arrows point. Four in "
        "a row give one that clears a column, four in a column one that clears a row.",
        y);
    y += 10;
    // An L of two lines of three.
    const double cell = 40;
    cellGrid(cr, 36, y, 3, 3, cell);
    // The left column gets three jewels and the bottom row two more; the test on i keeps the
    // shared corner from being drawn twice, so the L has five jewels.
    for (int i = 0; i < 3; ++i) {
        drawJewel(cr, 0, 36 + cell / 2, y + i * cell + cell / 2, 16);
        if (i > 0) drawJewel(cr, 0, 36 + i * cell + cell / 2, y + 2 * cell + cell / 2, 16);
    }
    arrow(cr, 176, y + 60, 212, y + 60);
    // drawBombJewel() takes the left and top of the bomb's box, unlike the other jewel functions,
    // which take a centre.
    drawBombJewel(cr, 0, 224, y + 18, 0.9);
    paragraph(cr, "Two lines of three that meet in an L, a T or a cross make a bomb.", y + 24, 310, 200);
    y += 3 * cell + 40;
    paragraph(
        cr,
        "A bomb blasts the 3 by 3 block around it. Special jewels go off when they are matched with jewels "
        "of their colour, or when a blast reaches them.",
        y);
}

void colorPage(cairo_t* cr) {
    card(cr, 3, "The Multicolour Jewel");
    double y = 90;
    cellGrid(cr, 40, y, 5, 1, 46);
    for (int c = 0; c < 5; ++c) drawJewel(cr, 3, 40 + c * 46 + 23, y + 23, 19);
    arrow(cr, 290, y + 23, 330, y + 23);
    drawColorJewel(cr, 380, y + 23, 32, 0.1);
    y += 100;
    y = paragraph(
        cr,
        "Five or more jewels in a line make the multicolour jewel. It belongs to no colour and never "
        "takes part in a line.\n\n"
        "Swap it with any jewel: every jewel of that jewel's colour on the board is cleared at once.\n\n"
        "When a blast reaches a multicolour jewel, it clears all the jewels of one colour chosen at random.",
        y);
    // The row of jewels hangs below the end of the text, so longer text pushes it towards the page
    // number at the foot of the card.
    y += 20;
    const int colours[4] = {0, 3, 5, 1};
    for (int i = 0; i < 4; ++i) drawJewel(cr, colours[i], 150 + i * 80, y + 40, 26);
    drawColorJewel(cr, 70, y + 40, 30, 0.5);
}

void comboPage(cairo_t* cr) {
    card(cr, 4, "Special Combinations");
    double y = 96;
    paragraph(cr, "Swap two special jewels with each other for a bigger effect:", y - 10);
    y += 44;
    struct Row {
        int first;   // 0 thunder, 1 bomb, 2 multicolour
        int second;  // 0 thunder, 1 bomb, 2 multicolour, 3 plain
        const char* text;
    };
    const Row rows[] = {
        {0, 0, "Thunder + thunder: the whole row and column."},
        {0, 1, "Thunder + bomb: three lines one way and two the other."},
        {1, 1, "Bomb + bomb: a block five jewels wide and six long."},
        {2, 0, "Multicolour + thunder: jewels of the thunder's colour turn into thunders and go off."},
        {2, 1, "Multicolour + bomb: jewels of the bomb's colour turn into bombs and go off."},
        {2, 2, "Multicolour + multicolour: the whole board."},
    };
    auto icon = [cr](int kind, double cx, double cy, int colour) {
        if (kind == 0) drawThunderJewel(cr, colour, cx, cy, 19);
        // Shifts the box left by 0.4 and up by 0.58 of its scaled size, so that this point of the
        // bomb lands on (cx, cy) as the centres of the other kinds do. The 0.7 in both shifts must
        // equal the scale passed last.
        if (kind == 1)
            drawBombJewel(cr, colour, cx - 0.4 * kBombSize * 0.7, cy - 0.58 * kBombSize * 0.7, 0.7);
        if (kind == 2) drawColorJewel(cr, cx, cy, 19, 0.3);
    };
    for (const Row& row : rows) {
        // The first jewel is blue and the second red, so the two stay distinct when both are of
        // one kind. The multicolour jewel ignores the colour.
        icon(row.first, 50, y + 12, 6);
        TextStyle plus;
        plus.size = 24;
        plus.top = plus.bottom = kText;
        drawText(cr, "+", 84, y + 12, plus);
        icon(row.second, 118, y + 12, 0);
        const double end = paragraph(cr, row.text, y + 6, 156, 352);
        // A row takes at least 62 pixels, enough for its icons, and more if its text runs longer.
        // From y 140, text ending at 170 puts the next row at 202, while text ending at 205 puts
        // it at 215.
        y = std::max(y + 62, end + 10);
    }
}

void modesPage(cairo_t* cr) {
    card(cr, 5, "Four Modes");
    double y = 96;
    struct Mode {
        const char* name;
        Color color;
        const char* text;
    };
    const Mode modes[] = {
        {"Classic", tone::blue,
         "Score points to fill the bar and complete each level. The game ends when no move is left."},
        {"Arcade", tone::green,
         "Break all the ice on the board before the clock runs out. Each level gives you less time."},
        {"Time Attack", tone::orange,
         "The bar drains while you think: keep matching to fill it before it runs dry."},
        {"Endless", tone::purple, "No clock and no end: when no move is left, the board is shuffled."},
    };
    for (const Mode& mode : modes) {
        TextStyle style;
        style.size = 24;
        style.top = mode.color.lighter(0.1);
        style.bottom = mode.color.darker(0.3);
        // The heading's colours are a lighter and a darker shade of the mode's tone, and the tones
        // follow the hues of the mode titles on the game screen.
        drawTextAt(cr, mode.name, 32, y, style);
        y = paragraph(cr, mode.text, y + 28);
        y += 22;
    }
    paragraph(cr, "Your progress in Classic, Arcade and Time Attack is saved, so you can continue later.", y);
}

void itemsPage(cairo_t* cr) {
    card(cr, 6, "Support Items");
    double y = 86;
    y = paragraph(
        cr,
        "Make two swaps in a row that match the colour of an item to charge it. It fires by itself when "
        "the board settles.",
        y);
    y += 10;
    struct Item {
        SupportItem item;
        const char* text;
    };
    const Item items[] = {
        {SupportItem::DoubleScore, "Red: double score. Every point counts twice for 20 seconds."},
        {SupportItem::Hint, "Green: hints. Every possible swap is shown for 20 seconds."},
        {SupportItem::Transform, "Yellow: transform. Five jewels become special jewels."},
        {SupportItem::RemoveColor, "Aqua: blast. Ten jewels are removed at random."},
    };
    for (const Item& item : items) {
        // Moves the icon's origin to the row, since drawSupportItemIcon() paints from (0, 0).
        // Without the restore the text would shift too, and the offsets would add up from row to
        // row.
        cairo_save(cr);
        cairo_translate(cr, 24, y - 4);
        drawSupportItemIcon(cr, item.item, false);
        cairo_restore(cr);
        paragraph(cr, item.text, y + 28, 150, 360);
        // The rows have a fixed step and the end of the text is ignored, so a description has to
        // stay short enough not to run into the next one.
        y += 98;
    }
}

}  // namespace

void addHelpPageRecipes(Recipes& recipes) {
    // The order decides the file names: pages[2] becomes help_page_3.png, and colorPage() itself
    // prints 3, so moving an entry also means changing the number its function gives to card(). A
    // further page needs the array size, the loop limit and the printed total raised.
    const std::function<void(cairo_t*)> pages[6] = {swapPage,  specialPage, colorPage,
                                                    comboPage, modesPage,   itemsPage};
    for (int i = 0; i < 6; ++i) {
        recipes["help_page_" + std::to_string(i + 1) + ".png"] = {kPageWidth, kPageHeight, pages[i]};
    }
}

}  // namespace assetgen
