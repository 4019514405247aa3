/*
 * Checks how a flight's track and landing figures become text and a drawing of labels and strokes,
 * without any window. FixedFont makes text widths predictable, so the expected pixels can be
 * worked out by hand. Each layout test hands a profile to LayOutFlightProfile with a panel size,
 * and the helpers then pull the labels or the strokes of one ink out of the drawing in the order
 * they were drawn. The last test goes one step further back, from a recorded flight's summary and
 * track to the landing line, the profile and the text for screen readers.
 */
#include "forms/FlightProfile.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace pimalorvesta {
namespace {

using forms::Box;
using forms::Drawing;
using forms::FlightProfile;
using forms::Ink;
using forms::Label;
using forms::Point;
using forms::Stroke;
using forms::TextAlignment;

// A font of 7 pixels a byte and 12 pixels a line.
class FixedFont : public forms::TextMeasure {
public:
    int LineHeight() const override { return 12; }
    // Counts bytes, not characters, so a character of several UTF-8 bytes is as wide as that many
    // letters. The pixel numbers in the tests depend on this.
    int Width(const std::string& utf8) const override { return 7 * static_cast<int>(utf8.size()); }
};

// The minus sign U+2212, not the ASCII hyphen. Its three bytes make it 21 pixels wide in
// FixedFont, which is part of the landing line's 57 bytes x 7 = 399 pixels.
const std::string kMinus = "\xE2\x88\x92";
constexpr std::int64_t kOut = 1709370000; // 2024-03-02 09:00:00 UTC

// Keeps the drawing order and skips strokes. Tests that index the result rely on the landing's
// lines coming first and the scale's label after them.
std::vector<std::string> Texts(const Drawing& drawing) {
    std::vector<std::string> texts;
    for (const forms::Shape& shape : drawing.Shapes)
        if (const auto* label = std::get_if<Label>(&shape))
            texts.push_back(label->Text);
    return texts;
}

// The ink tells the two kinds of stroke apart: Ink::Text for the axes, Ink::Marked for the
// altitude line.
std::vector<Stroke> Strokes(const Drawing& drawing, Ink ink) {
    std::vector<Stroke> strokes;
    for (const forms::Shape& shape : drawing.Shapes)
        if (const auto* stroke = std::get_if<Stroke>(&shape); stroke != nullptr && stroke->Colour == ink)
            strokes.push_back(*stroke);
    return strokes;
}

std::string Where(const Stroke& s) {
    return std::to_string(s.From.X) + "," + std::to_string(s.From.Y) + "-" + std::to_string(s.To.X) + "," +
           std::to_string(s.To.Y);
}

std::vector<std::string> Wheres(const std::vector<Stroke>& strokes) {
    std::vector<std::string> wheres;
    for (const Stroke& s : strokes)
        wheres.push_back(Where(s));
    return wheres;
}

// Up to 20,000 ft and down again over 4,000 s (1:06:40).
FlightProfile Climb() {
    FlightProfile profile;
    // Times rise from point to point. The last is 10:06:40 UTC, and the axis label expects 10:06,
    // so the seconds are dropped, not rounded.
    profile.Points = {
        {kOut, 0}, {kOut + 1000, 20000}, {kOut + 2000, 20000}, {kOut + 3000, 5000}, {kOut + 4000, 0}};
    profile.Landing = "Landed " + kMinus + "142 fpm, 1.18 g, 1 bounce; air 1:47, block 2:05";
    return profile;
}

// The numbers below are worked out by hand for the panel's 392 x 200 pixels: the landing line (399 px)
// in two lines of text (24 px), the plot from half a line below them (30) to a line and a gap above
// the bottom (184), right of the scale's "20,000 ft" (63 px) and a gap (67), to the last column (391):
// 324 columns, the flight's time spread over columns 0 to 323, and the altitude over 153 pixels above
// the one over the axis.
TEST(FlightProfileTest, TheLandingOnTopTheScaleAxesTimesAndAltitudeColumnByColumn) {
    const Drawing drawing = forms::LayOutFlightProfile(Climb(), 392, 200, FixedFont());
    EXPECT_EQ(Texts(drawing),
              (std::vector<std::string>{"Landed " + kMinus + "142 fpm, 1.18 g, 1 bounce;",
                                        "air 1:47, block 2:05", "20,000 ft", "0", "09:00", "10:06 UTC"}));
    // Shapes holds labels and strokes together, so the index counts both. The ASSERT stops the
    // test before a null pointer is read if another kind of shape stands here.
    const auto* first = std::get_if<Label>(&drawing.Shapes[0]);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Place, (Box{0, 0, 392, 12}));
    const auto* scale = std::get_if<Label>(&drawing.Shapes[2]);
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(scale->Place, (Box{0, 24, 63, 12})) << "centred on the plot's top";
    EXPECT_EQ(scale->Alignment, TextAlignment::Right);
    EXPECT_EQ(Wheres(Strokes(drawing, Ink::Text)),
              (std::vector<std::string>{"67,30-67,184", "67,184-391,184"}));
    // Columns 0, 81, 162, 242 and 323; 5,000 ft is 38 pixels up.
    EXPECT_EQ(Wheres(Strokes(drawing, Ink::Marked)),
              (std::vector<std::string>{"68,183-68,183", "68,183-149,30", "149,30-230,30", "230,30-310,145",
                                        "310,145-391,183"}));
    for (const forms::Shape& shape : drawing.Shapes) {
        if (const auto* label = std::get_if<Label>(&shape)) {
            EXPECT_LE(label->Place.Right(), 392) << label->Text;
            EXPECT_LE(label->Place.Bottom(), 200) << label->Text;
        }
    }

    // Room for the landing on one line: the plot begins a line higher.
    const Drawing wide = forms::LayOutFlightProfile(Climb(), 600, 200, FixedFont());
    EXPECT_EQ(Texts(wide).front(), Climb().Landing);
    // One line of text (12) and half a line below it (6), where the narrower panel's plot begins
    // at 30.
    EXPECT_EQ(Strokes(wide, Ink::Text).front().From.Y, 18);
}

TEST(FlightProfileTest, EachColumnDrawsTheHighestAltitudeInItAndTheScaleIsRound) {
    // A long flight, a point a second, with one point far above the others: it is drawn.
    FlightProfile profile;
    // 3,001 points share 82 columns, about 37 to a column, so one second at 35,000 ft would vanish
    // if a column took an average or an arbitrary point.
    for (int i = 0; i <= 3000; ++i)
        profile.Points.push_back({kOut + i, i == 1500 ? 35000.0 : 3000.0});
    const Drawing drawing = forms::LayOutFlightProfile(profile, 150, 120, FixedFont());
    const std::vector<Stroke> line = Strokes(drawing, Ink::Marked);
    const std::vector<Stroke> axes = Strokes(drawing, Ink::Text);
    ASSERT_EQ(axes.size(), 2u);
    // The first axis stroke is the vertical one, drawn downwards: From is the plot's top and To
    // its foot.
    const int left = axes[0].From.X;
    const int top = axes[0].From.Y;
    EXPECT_EQ(Texts(drawing)[0], "50,000 ft");
    EXPECT_EQ(line.size(), static_cast<std::size_t>(149 - left)) << "one step per column";
    // Starts below the 120-pixel panel, so the first stroke replaces it. Y grows downwards, so the
    // highest altitude has the smallest Y.
    int highest = 1000;
    for (std::size_t i = 0; i < line.size(); ++i) {
        EXPECT_EQ(line[i].To.X, left + 1 + static_cast<int>(i));
        highest = std::min(highest, line[i].To.Y);
    }
    // 35,000 of 50,000 ft leaves three tenths of the plot's height above the peak.
    EXPECT_EQ(highest, top + (axes[0].To.Y - top - 1) * 3 / 10) << "35,000 of 50,000 ft";

    const struct {
        double highest;
        const char* top;
    } scales[] = {{0, "1,000 ft"},    {999, "1,000 ft"},   {1000, "1,000 ft"},   {1001, "2,000 ft"},
                  {4500, "5,000 ft"}, {9000, "10,000 ft"}, {37000, "50,000 ft"}, {51000, "100,000 ft"}};
    // The top of the scale is the next 1, 2 or 5 times a power of ten, and at least 1,000 ft. An
    // exact step is kept: 1,000 stays, while 1,001 goes to 2,000.
    for (const auto& c : scales) {
        FlightProfile flat;
        flat.Points = {{kOut, 0}, {kOut + 60, c.highest}};
        // These profiles have no landing line, so the scale's label is the first text.
        EXPECT_EQ(Texts(forms::LayOutFlightProfile(flat, 300, 150, FixedFont()))[0], c.top) << c.highest;
    }
}

TEST(FlightProfileTest, AMessageOrATrackTooShortDrawsTextAndASmallAreaNoPlot) {
    const Drawing message = forms::LayOutFlightProfile(
        forms::ProfileMessage("REP00001.TXT has no flight recorded beside it."), 400, 200, FixedFont());
    EXPECT_EQ(Texts(message), (std::vector<std::string>{"REP00001.TXT has no flight recorded beside it."}));
    EXPECT_EQ(message.Shapes.size(), 1u);

    FlightProfile one = Climb();
    // A single point spans no time, so the plot gives way to a sentence under the landing line.
    one.Points.resize(1);
    EXPECT_EQ(Texts(forms::LayOutFlightProfile(one, 400, 200, FixedFont())),
              (std::vector<std::string>{one.Landing, "The track holds too few points for a profile."}));
    EXPECT_EQ(forms::FlightProfileText(one), one.Landing + ". The track holds too few points for a profile.");

    // Too narrow for the scale, then too low for it: the text lines alone; lower still, only those that fit.
    for (const auto& [width, height, lines] :
         {std::tuple{60, 200, 2u}, std::tuple{392, 45, 2u}, std::tuple{392, 20, 1u}}) {
        // At 60 pixels the scale's 63 do not fit. At a height of 45 the axis would lie at 29,
        // above the plot's top at 30. At 20 there is room for one 12-pixel line but not for two.
        const Drawing small = forms::LayOutFlightProfile(Climb(), width, height, FixedFont());
        EXPECT_TRUE(Strokes(small, Ink::Marked).empty()) << width << " x " << height;
        EXPECT_TRUE(Strokes(small, Ink::Text).empty()) << width << " x " << height;
        EXPECT_EQ(Texts(small).size(), lines) << width << " x " << height;
    }
}

TEST(FlightProfileTest, TheLandingLineAndTheScreenReadersText) {
    GpxSummary summary;
    summary.Out = kOut;
    summary.Off = kOut + 330;
    // 6,420 s after take-off is 107 minutes, the 1:47 in the air; In at 7,500 s after Out is 125
    // minutes, the 2:05 of block time. Without Off the air time is left out, but the block time
    // stays.
    summary.On = kOut + 330 + 6420;
    summary.In = kOut + 7500;
    summary.Landing = GpxLanding{-142.4, 1.184, 3, -1, 128, 1};
    const struct {
        const char* name;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*change)(GpxSummary&);
        std::string line;
    } cases[] = {
        {"all of it", [](GpxSummary&) {},
         "Landed " + kMinus + "142 fpm, 1.18 g, 1 bounce; air 1:47, block 2:05"},
        {"no load published", [](GpxSummary& s) { s.Landing->PeakLoadG.reset(); },
         "Landed " + kMinus + "142 fpm, 1 bounce; air 1:47, block 2:05"},
        {"no bounce", [](GpxSummary& s) { s.Landing->Bounces = 0; },
         "Landed " + kMinus + "142 fpm, 1.18 g, 0 bounces; air 1:47, block 2:05"},
        {"a climb at the touch", [](GpxSummary& s) { s.Landing->VerticalSpeedFpm = 12.4; },
         "Landed 12 fpm, 1.18 g, 1 bounce; air 1:47, block 2:05"},
        {"recorded from after take-off", [](GpxSummary& s) { s.Off.reset(); },
         "Landed " + kMinus + "142 fpm, 1.18 g, 1 bounce; block 2:05"},
        {"no landing kept", [](GpxSummary& s) { s.Landing.reset(); }, "air 1:47, block 2:05"},
        {"nothing", [](GpxSummary& s) { s = GpxSummary(); }, ""},
    };
    for (const auto& c : cases) {
        // Each case changes its own copy, so what one resets is still there for the next.
        GpxSummary changed = summary;
        c.change(changed);
        EXPECT_EQ(forms::LandingText(changed), c.line) << c.name;
    }

    GpxFlight flight;
    flight.Summary = summary;
    // The fourth value of a track point is the altitude that ProfileOf hands on unrounded; only
    // the text rounds it, 17012.4 to 17,012 ft.
    flight.Track = {{kOut, 37, -122, 13, 0, 0},
                    {kOut + 2400, 37.5, -122, 17012.4, 300, 0},
                    {kOut + 7500, 38, -122, 5, 0, 0}};
    const FlightProfile profile = forms::ProfileOf(flight);
    ASSERT_EQ(profile.Points.size(), 3u);
    EXPECT_EQ(profile.Points[1].Utc, kOut + 2400);
    EXPECT_EQ(profile.Points[1].AltitudeFt, 17012.4);
    EXPECT_EQ(forms::FlightProfileText(profile),
              "Altitude from 09:00 to 11:05 UTC, highest 17,012 ft at 09:40 UTC. Landed " + kMinus +
                  "142 fpm, 1.18 g, 1 bounce; air 1:47, block 2:05");
    EXPECT_EQ(forms::FlightProfileText(forms::ProfileMessage("Select a flight.")), "Select a flight.");
}

} // namespace
} // namespace pimalorvesta
