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
    std::string coefficientHeading, coefficientHeading2, moleMassHeading2, compoundHeading,
        moleMassHeading, massHeading, massHeading2;
    std::string vesselMassHeading;
};

// The captions for `language`: Russian or English.
ReportCaptions captionsFor(app::Language language);

} // namespace molverix::output
