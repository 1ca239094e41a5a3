// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The wording every protocol output shares: the report title, the date label, the program line
// and the column headings. The report layout holds the current captions; the text, spreadsheet
// and word exports take them from there, so all outputs say the same.

#include "app/app_settings.h"

#include <string>

namespace molverix::output {

struct ReportCaptions {
    std::string title;       // report title (QRSysData1)
    std::string dateText;    // text of QRDateTime, printed before the date and time
    std::string programLine; // QRLabel4
    std::string QRLabel1, QRLabel2, QRLabel3, QRLabel5, QRLabel6, QRLabel7, QRLabel8;
    std::string QRL7_d;
};

// The captions for `language`: Russian or English.
ReportCaptions CaptionsFor(app::Language language);

} // namespace molverix::output
