// SPDX-License-Identifier: GPL-3.0-or-later

#include "output/report_captions.h"

namespace molverix::output {

namespace {

// Fills the report captions for one language from a table that ties each caption field, by member
// pointer, to its Russian and English text.
struct CaptionPair {
    std::string ReportCaptions::*field;
    const char* russian;
    const char* english;
};

// A new field of ReportCaptions needs a row here, or it stays empty in both languages. The date
// label ends in a space because the report appends the time directly to it.
const CaptionPair kCaptions[] = {
    {&ReportCaptions::title, "Расчет навесок", "Mass calculation"},
    {&ReportCaptions::dateText, "Дата и время печати ", "Printing date and time "},
    {&ReportCaptions::programLine, "Произведен при помощи программы Molverix v.2.1",
     "by the program Molverix v.2.1"},
    {&ReportCaptions::coefficientHeading, "Коэффициент", "Equation"},
    {&ReportCaptions::coefficientHeading2, "в уравнении", "coefficient"},
    {&ReportCaptions::compoundHeading, "Химическое соединение", "Chemical compound"},
    {&ReportCaptions::moleMassHeading, "Молярная", "Mole"},
    {&ReportCaptions::moleMassHeading2, "масса", "mass"},
    {&ReportCaptions::massHeading, "Масса", "Compound"},
    {&ReportCaptions::massHeading2, "реагента", "weight"},
    {&ReportCaptions::vesselMassHeading, "Масса +", "Weight +"},
};

} // namespace

ReportCaptions captionsFor(app::Language language) {
    ReportCaptions captions;
    for (const CaptionPair& pair : kCaptions) {
        // Any language other than English gets the Russian text.
        captions.*pair.field = language == app::Language::English ? pair.english : pair.russian;
    }
    return captions;
}

} // namespace molverix::output
