#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/render/PngWriter.hpp"
#include "tools/BalanceFigures.hpp"

namespace tools {

/// The balance report as one self-contained HTML page: inline style and inline SVG charts, no
/// script, nothing fetched. A summary table of every board, then per board its landing
/// histogram and the return with each boost.
std::string BalanceHtml(const BalanceFigures& figures);

/// The same charts as pictures: per board "<risk>_<slots>.png" (landings per slot above, the
/// return with each boost below), and "returns.png" (every board's return with each boost).
std::vector<std::pair<std::string, engine::RgbaImage>> BalanceCharts(const BalanceFigures& figures);

/// Writes whichever of the HTML report, the CSV and the PNG folder are named (empty: not
/// asked), saying each on stdout; a file that cannot be written is one line on stderr and
/// makes it return false.
bool WriteBalanceFiles(const BalanceFigures& figures, const std::string& html,
                       const std::string& csv, const std::string& pngFolder);

}  // namespace tools
