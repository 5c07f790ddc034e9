/*
 * Turns finished BalanceFigures into an HTML page with inline SVG charts and into PNG pictures of
 * the same charts, and saves whichever outputs are named. Nothing is simulated here: the building
 * functions read the figures and return text or images, and keep no state between calls.
 * WriteBalanceFiles drives them, calling BalanceHtml, BalanceCsv and BalanceCharts only for
 * outputs that have a name. The SVG and PNG charts have separate drawing code and layout numbers,
 * but both take their rows from BoostBars, so a new boost is added there first.
 */
#include "tools/BalanceReport.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "game/GameAssets.hpp"
#include "tools/ChartCanvas.hpp"

namespace tools {
namespace {

// Indexed by the board's risk cast to int, so the order must follow the risk values, which have to
// be 0, 1 or 2. kRisk in BalanceCharts repeats the same three colours as numbers (#46b45a is 70,
// 180, 90); change both together.
const char* const kRiskColour[] = {"#46b45a", "#e6be32", "#dc463c"};

// One row of a boost chart. Rows without an interval leave low and high at 0, which does no harm
// when the scale takes the largest of value and high.
struct Bar {
    std::string name;
    double value = 0;
    double low = 0, high = 0;  // the interval, when measured
    bool interval = false;
};

// Gives the rows in drawing order. The first four are there for every board; lines and offers join
// only when they were measured, so a board has four, five or six rows and chart heights must be
// worked out from the size.
std::vector<Bar> BoostBars(const BoardFigures& b) {
    std::vector<Bar> bars = {{"no boost", b.odds.base},
                             {"no-risk zone", b.odds.noRisk},
                             {"golden trap", b.odds.golden},
                             {"jackpot", b.odds.jackpot}};
    if (b.lines.Measured())
        bars.push_back({"lines", b.lines.mean, b.lines.low, b.lines.high, true});
    if (b.offers.Measured())
        bars.push_back({"offers", b.offers.mean, b.offers.low, b.offers.high, true});
    return bars;
}

// Landings per slot as columns, the slot's multiplier beneath.
std::string HistogramSvg(const BoardFigures& b) {
    // Columns stand on y = 170 and the tallest is 150 high, which leaves 20 above it for its
    // percentage and 30 below for the multiplier.
    const int width = 520, height = 200, bottom = 170;
    const std::vector<double>& share = b.odds.landing;
    // max_element on an empty vector returns end(), which must not be dereferenced, hence the
    // test; n is held at 1 or more so that the slot width does not divide by zero.
    const double most = share.empty() ? 0 : *std::max_element(share.begin(), share.end());
    const int n = std::max<int>(1, static_cast<int>(share.size()));
    const double slotW = static_cast<double>(width) / n;
    std::string svg = fmt::format(
        "<svg viewBox=\"0 0 {} {}\" width=\"{}\" height=\"{}\" role=\"img\"><title>landings per "
        "slot</title>",
        width, height, width, height);
    for (int s = 0; s < static_cast<int>(share.size()); ++s) {
        // Heights are relative to the fullest slot, not to 100%: with shares 0.25 and 0.05 as the
        // only ones, the columns are 150 and 30 high. When every share is 0 the columns are flat
        // instead of 0 / 0.
        const double h = most > 0 ? (bottom - 20) * share[s] / most : 0;
        const double x = s * slotW + slotW * 0.12;
        svg += fmt::format(
            "<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"{}\"><title>"
            "slot {}: {:.2f}%</title></rect>",
            x, bottom - h, slotW * 0.76, h, kRiskColour[static_cast<int>(b.board.risk)], s,
            100 * share[s]);
        svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" class=\"v\">{:.1f}%</text>",
                           x + slotW * 0.38, bottom - h - 3, 100 * share[s]);
        const float m = s < static_cast<int>(b.board.row.size()) ? b.board.row[s] : 0.0f;
        svg += fmt::format("<text x=\"{:.1f}\" y=\"{}\" class=\"m\">x{:g}</text>", x + slotW * 0.38,
                           bottom + 16, m);
    }
    svg += fmt::format("<line x1=\"0\" y1=\"{}\" x2=\"{}\" y2=\"{}\" class=\"axis\"/></svg>",
                       bottom, width, bottom);
    return svg;
}

// The return with each boost as bars on a log scale (lines reach hundreds), 1 marked.
std::string BoostSvg(const BoardFigures& b) {
    const std::vector<Bar> bars = BoostBars(b);
    const int left = 110, width = 520, rowH = 24,
              height = rowH * static_cast<int>(bars.size()) + 24;
    // Starting at 2 keeps the mark at 1 inside the chart even when every return is below it.
    double top = 2;
    for (const Bar& bar : bars) top = std::max({top, bar.value, bar.high});
    // The span counts decades from 0.1 to 20% above the highest figure. With top = 2 it is
    // log10(2.4) + 1 = 1.38, so a return of 1 lands at 110 + 350 / 1.38, about 363.6.
    const double span = std::log10(top * 1.2) + 1;  // from 0.1 up
    auto xOf = [&](double v) {
        // Values under 0.1 are raised to 0.1 first, as log10 of 0 is minus infinity; they end up
        // at the left edge with a bar of no width.
        return left + (width - left - 60) *
                          std::clamp((std::log10(std::max(v, 0.1)) + 1) / span, 0.0, 1.0);
    };
    std::string svg = fmt::format(
        "<svg viewBox=\"0 0 {} {}\" width=\"{}\" height=\"{}\" role=\"img\"><title>return per drop "
        "with each boost</title>",
        width, height, width, height);
    for (size_t i = 0; i < bars.size(); ++i) {
        const Bar& bar = bars[i];
        const int y = static_cast<int>(i) * rowH + 4;
        svg += fmt::format("<text x=\"{}\" y=\"{}\" class=\"n\">{}</text>", left - 6, y + 15,
                           bar.name);
        svg += fmt::format("<rect x=\"{}\" y=\"{}\" width=\"{:.1f}\" height=\"{}\" fill=\"{}\"/>",
                           left, y + 3, xOf(bar.value) - left, rowH - 8,
                           kRiskColour[static_cast<int>(b.board.risk)]);
        if (bar.interval)
            svg +=
                fmt::format("<line x1=\"{:.1f}\" y1=\"{}\" x2=\"{:.1f}\" y2=\"{}\" class=\"ci\"/>",
                            xOf(bar.low), y + rowH / 2, xOf(bar.high), y + rowH / 2);
        svg += fmt::format("<text x=\"{:.1f}\" y=\"{}\" class=\"r\">{:.3f}</text>",
                           std::max(xOf(bar.value), bar.interval ? xOf(bar.high) : 0.0) + 4, y + 15,
                           bar.value);
    }
    svg += fmt::format(
        "<line x1=\"{0:.1f}\" y1=\"0\" x2=\"{0:.1f}\" y2=\"{1}\" class=\"one\"/>"
        "<text x=\"{0:.1f}\" y=\"{2}\" class=\"m\">1 = the bet back</text></svg>",
        xOf(1.0), height - 16, height - 3);
    return svg;
}

std::string Cell(const Interval& i) {
    return i.Measured() ? fmt::format("{:.3f}<small> {:.3f}..{:.3f}</small>", i.mean, i.low, i.high)
                        : std::string("&ndash;");
}

// Binary mode keeps the line ends as they are on Windows too. The stream is closed before it is
// tested because buffered text may only be written out at close, and a failure there, such as a
// full disk, has to count.
bool WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

}  // namespace

std::string BalanceHtml(const BalanceFigures& f) {
    // This first block is a plain literal, so the CSS braces are single; in the pieces that go
    // through fmt::format a literal brace has to be doubled.
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Pinfall balance "
        "report</title><style>\n"
        "body{font:14px/1.4 sans-serif;margin:2em;color:#28282f;max-width:1200px}\n"
        "table{border-collapse:collapse;margin:1em 0}td,th{padding:3px 8px;text-align:right;"
        "border-bottom:1px solid #ddd}th{background:#f2f2f5}td:first-child,th:first-child{text-"
        "align:left}\nsmall{color:#777}section{margin:2em 0;border-top:2px solid #ccc}\n"
        "svg text{font:11px sans-serif;fill:#28282f}.m,.v{text-anchor:middle}.n{text-anchor:end}"
        ".axis{stroke:#28282f}.one{stroke:#28282f;stroke-dasharray:4 3}.ci{stroke:#28282f;"
        "stroke-width:2}\n.charts{display:flex;flex-wrap:wrap;gap:2em}\n"
        "</style></head><body>\n<h1>Pinfall balance report</h1>\n";
    html += fmt::format(
        "<p>Tuning in force: wins low {}%, mid {}%, high {}%; a high win is {:g}x or more, {}% of "
        "wins are high. Returns are per drop, 1 being the bet back.</p>\n",
        f.chance[0], f.chance[1], f.chance[2], f.difficulty.XValue, f.difficulty.DropPercentage);
    html +=
        "<p>Return, hit rate (drops paying the bet back or more), standard deviation of one "
        "drop's payout, the no-risk zone, the golden trap and the jackpot are closed forms of "
        "each table's records, the outcome rule and where the game's physics lands each record "
        "(and which traps it touches).";
    if (f.physicsSessions > 0) {
        // The average is taken over the sessions of all boards together: 30 offers in 12 sessions
        // print as 2.5. With no offer sessions at all it is given as 0 instead of dividing by
        // zero.
        long offers = 0, sessions = 0;
        for (const BoardFigures& b : f.boards) {
            offers += b.offers.offers;
            sessions += b.offers.sessions;
        }
        html += fmt::format(
            " Multiplier lines (kept on, at the cap of balls in play) and the "
            "automatic offers (every one taken) are measured in the real game "
            "played headless: {} sessions per board (of {} drops for the lines, "
            "{} for the offers, {:.1f} offers taken a session), with 95% "
            "confidence intervals over the sessions.",
            f.physicsSessions, f.physicsDrops, f.offerDrops,
            sessions > 0 ? static_cast<double>(offers) / static_cast<double>(sessions) : 0.0);
    }
    html += fmt::format(
        " Session balances: {} simulated sessions of {} drops from {} at {} a drop.</p>\n",
        f.sessionRuns, f.sessionDrops, f.start, f.stake);
    html +=
        "<table><tr><th>board</th><th>wins</th><th>return</th><th>hit rate</th><th>sd</th>"
        "<th>1st pct</th><th>99th pct</th><th>no-risk</th><th>golden</th><th>jackpot</th>"
        "<th>lines</th><th>offers</th></tr>\n";
    // The link target is built from risk and slots exactly as the section id further down; change
    // one alone and the links break. It also needs each pair of risk and slots to occur once.
    for (const BoardFigures& b : f.boards)
        html += fmt::format(
            "<tr><td><a href=\"#{0}-{1}\">{0} risk, {1} slots</a></td><td>{2}%</td><td>{3:.4f}</td>"
            "<td>{4:.4f}</td><td>{5:.3f}</td><td>{6:.0f}</td><td>{7:.0f}</td><td>{8:.4f}</td>"
            "<td>{9:.4f}</td><td>{10:.4f}</td><td>{11}</td><td>{12}</td></tr>\n",
            game::RiskName(b.board.risk), b.board.slots, b.percentage, b.odds.base, b.odds.hitRate,
            b.odds.deviation, b.spread.p1, b.spread.p99, b.odds.noRisk, b.odds.golden,
            b.odds.jackpot, Cell(b.lines), Cell(b.offers));
    html += "</table>\n";
    for (const BoardFigures& b : f.boards) {
        html += fmt::format("<section id=\"{0}-{1}\"><h2>{0} risk, {1} slots</h2>\n",
                            game::RiskName(b.board.risk), b.board.slots);
        // Rates held as fractions are multiplied by 100 here (a hit rate of 0.25 prints as
        // 25.00%), while b.percentage is printed as it stands. The note on drops without a ball
        // appears only if there are some.
        html += fmt::format(
            "<p>Wins {}%: return {:.4f}, hit rate {:.2f}%, standard deviation {:.3f}{}. After {} "
            "drops a session's balance is {:.0f} at the 1st percentile, {:.0f} at the median and "
            "{:.0f} at the 99th; {:.1f}% of sessions run dry. {} traps.</p>\n",
            b.percentage, b.odds.base, 100 * b.odds.hitRate, b.odds.deviation,
            b.odds.noBall > 0 ? fmt::format(" ({:.2f}% of drops find no record and drop no ball)",
                                            100 * b.odds.noBall)
                              : "",
            f.sessionDrops, b.spread.p1, b.spread.p50, b.spread.p99, 100 * b.spread.ranDry,
            b.board.traps);
        html += "<div class=\"charts\"><figure>" + HistogramSvg(b) +
                "<figcaption>Landings per slot (share of drops)</figcaption></figure><figure>" +
                BoostSvg(b) +
                "<figcaption>Return per drop with each boost (log scale)</figcaption></figure>"
                "</div></section>\n";
    }
    html += "</body></html>\n";
    return html;
}

bool WriteBalanceFiles(const BalanceFigures& figures, const std::string& html,
                       const std::string& csv, const std::string& pngFolder) {
    bool ok = true;
    auto save = [&](const std::string& path, const std::string& text, const char* what) {
        if (WriteText(path, text)) {
            std::printf("%s written to %s\n", what, path.c_str());
        } else {
            std::fprintf(stderr, "pinfall: cannot write %s\n", path.c_str());
            ok = false;
        }
    };
    if (!html.empty()) save(html, BalanceHtml(figures), "report");
    if (!csv.empty()) save(csv, BalanceCsv(figures), "figures");
    if (!pngFolder.empty()) {
        // With an error_code the call reports failure without throwing; a folder that could not be
        // made then shows up as failed saves below, which clear ok.
        std::error_code error;
        std::filesystem::create_directories(pngFolder, error);
        int written = 0;
        for (const auto& [name, image] : BalanceCharts(figures)) {
            const std::string path = (std::filesystem::path(pngFolder) / name).string();
            if (engine::PngWriter::Save(image, path)) {
                ++written;
            } else {
                std::fprintf(stderr, "pinfall: cannot write %s\n", path.c_str());
                ok = false;
            }
        }
        if (written > 0) std::printf("%d charts written to %s\n", written, pngFolder.c_str());
    }
    return ok;
}

std::vector<std::pair<std::string, engine::RgbaImage>> BalanceCharts(const BalanceFigures& f) {
    const Rgb kInk{40, 40, 48}, kGrid{205, 205, 212};
    const Rgb kRisk[] = {{70, 180, 90}, {230, 190, 50}, {220, 70, 60}};
    std::vector<std::pair<std::string, engine::RgbaImage>> charts;
    // The return bars share one log scale from 0.1 up, 1 marked: lines reach hundreds.
    auto boostPanel = [&](ChartCanvas& canvas, const BoardFigures& b, int left, int top, int width,
                          double highest) {
        const std::vector<Bar> bars = BoostBars(b);
        // The longest label, "no-risk zone", is 12 * 12 - 3 = 141 pixels wide at scale 3 and fits
        // the 150 set aside; a much longer one would run into its bar. The 110 pixels that xOf
        // keeps free on the right are for the printed value.
        const int labelW = 150, rowH = 34;
        const double span = std::log10(highest * 1.2) + 1;
        auto xOf = [&](double v) {
            return left + labelW +
                   static_cast<int>(
                       (width - labelW - 110) *
                       std::clamp((std::log10(std::max(v, 0.1)) + 1) / span, 0.0, 1.0));
        };
        for (size_t i = 0; i < bars.size(); ++i) {
            const int y = top + static_cast<int>(i) * rowH;
            canvas.WriteLeft(bars[i].name, left, y + 8, 3, kInk);
            canvas.Fill(left + labelW, y + 4, xOf(bars[i].value), y + rowH - 6,
                        kRisk[static_cast<int>(b.board.risk)]);
            int end = xOf(bars[i].value);
            if (bars[i].interval) {
                // The extra pixel on the right keeps the interval visible when low and high fall
                // on the same x, as Fill leaves out its right edge.
                canvas.Fill(xOf(bars[i].low), y + rowH / 2 - 1, xOf(bars[i].high) + 1,
                            y + rowH / 2 + 2, kInk);
                end = std::max(end, xOf(bars[i].high));
            }
            canvas.WriteLeft(fmt::format("{:.3f}", bars[i].value), end + 8, y + 8, 3, kInk);
        }
        const int one = xOf(1.0), bottom = top + rowH * static_cast<int>(bars.size());
        for (int y = top; y < bottom; y += 8) canvas.Fill(one - 1, y, one + 1, y + 4, kInk);
    };
    auto highestOf = [](const BoardFigures& b) {
        double top = 2;
        for (const Bar& bar : BoostBars(b)) top = std::max({top, bar.value, bar.high});
        return top;
    };
    for (const BoardFigures& b : f.boards) {
        const int width = 1000, histH = 330, boostTop = histH + 60;
        // The 34 is boostPanel's rowH and must change with it: four rows give 390 + 136 + 30 = 556
        // pixels, six give 624.
        const int height = boostTop + 34 * static_cast<int>(BoostBars(b).size()) + 30;
        ChartCanvas canvas(width, height);
        canvas.WriteLeft(fmt::format("{} risk {} slots: landings per slot",
                                     game::RiskName(b.board.risk), b.board.slots),
                         30, 20, 3, kInk);
        const int bottom = histH;
        const std::vector<double>& share = b.odds.landing;
        const double most = share.empty() ? 0 : *std::max_element(share.begin(), share.end());
        const int n = std::max<int>(1, static_cast<int>(share.size()));
        // Whole pixels, so the slots stay equally wide and the remainder is left free on the
        // right: 9 slots get 104 each and 4 pixels of the 940 remain.
        const int slotW = (width - 60) / n;
        canvas.Fill(30, bottom, width - 30, bottom + 2, kInk);
        for (int s = 0; s < static_cast<int>(share.size()); ++s) {
            const int h = most > 0 ? static_cast<int>((bottom - 80) * share[s] / most) : 0;
            const int x0 = 30 + s * slotW + slotW / 8, x1 = 30 + (s + 1) * slotW - slotW / 8;
            canvas.Fill(x0, bottom - h, x1, bottom, kRisk[static_cast<int>(b.board.risk)]);
            canvas.Write(fmt::format("{:.1f}%", 100 * share[s]), (x0 + x1) / 2, bottom - h - 14, 2,
                         kInk);
            const float m = s < static_cast<int>(b.board.row.size()) ? b.board.row[s] : 0.0f;
            const std::string label = fmt::format("x{:g}", m);
            // A label wider than its slot at scale 3 drops to 2: in a 50-pixel slot "x1000" would
            // take 57 pixels, and takes 38 instead.
            canvas.Write(label, (x0 + x1) / 2, bottom + 10,
                         ChartCanvas::Width(label, 3) <= slotW ? 3 : 2, kInk);
        }
        canvas.Fill(30, boostTop - 12, width - 30, boostTop - 11, kGrid);
        boostPanel(canvas, b, 30, boostTop, width - 30, highestOf(b));
        charts.emplace_back(fmt::format("{}_{}.png", game::RiskName(b.board.risk), b.board.slots),
                            canvas.Take());
    }
    // Every board on one page, one panel each, on the same scale.
    if (!f.boards.empty()) {
        // The per-board pictures each fit their own highest value; here the highest of all boards
        // is used, so bar lengths can be compared from panel to panel.
        double highest = 2;
        for (const BoardFigures& b : f.boards) highest = std::max(highest, highestOf(b));
        // Each panel has room for six rows, the most BoostBars returns, plus 50 for the title and
        // the gap. A seventh row would need a larger number here.
        const int panelH = 34 * 6 + 50, width = 1000;
        ChartCanvas canvas(width, 20 + panelH * static_cast<int>(f.boards.size()));
        for (size_t i = 0; i < f.boards.size(); ++i) {
            const BoardFigures& b = f.boards[i];
            const int top = 20 + static_cast<int>(i) * panelH;
            canvas.WriteLeft(
                fmt::format("{} risk {} slots", game::RiskName(b.board.risk), b.board.slots), 30,
                top, 3, kInk);
            boostPanel(canvas, b, 30, top + 28, width - 30, highest);
        }
        charts.emplace_back("returns.png", canvas.Take());
    }
    return charts;
}

}  // namespace tools
