// SPDX-License-Identifier: GPL-3.0-or-later

#include "output/report_captions.h"

namespace molverix::output {

namespace {

struct CaptionPair {
    std::string ReportCaptions::*field;
    const char* russian;
    const char* english;
};

const CaptionPair kCaptions[] = {
    {&ReportCaptions::title, "Расчет навесок", "Mass calculation"},
    {&ReportCaptions::dateText, "Дата и время печати ", "Printing date and time "},
    {&ReportCaptions::programLine, "Произведен при помощи программы Molverix v.2.1",
     "by the program Molverix v.2.1"},
    {&ReportCaptions::QRLabel1, "Коэффициент", "Equation"},
    {&ReportCaptions::QRLabel2, "в уравнении", "coefficient"},
    {&ReportCaptions::QRLabel5, "Химическое соединение", "Chemical compound"},
    {&ReportCaptions::QRLabel6, "Молярная", "Mole"},
    {&ReportCaptions::QRLabel3, "масса", "mass"},
    {&ReportCaptions::QRLabel7, "Масса", "Compound"},
    {&ReportCaptions::QRLabel8, "реагента", "weight"},
    {&ReportCaptions::QRL7_d, "Масса +", "Weight +"},
};

} // namespace

ReportCaptions CaptionsFor(app::Language language) {
    ReportCaptions captions;
    for (const CaptionPair& pair : kCaptions) {
        captions.*pair.field = language == app::Language::English ? pair.english : pair.russian;
    }
    return captions;
}

} // namespace molverix::output
