// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The records of CONFIG.DB, the worksheet table, and what each of their fields holds. The table
// has one layout (`ConfigRecord`: Num, Koeff, Compound, Mass, LastLine, AutoKoeff); the records
// give the fields their meaning, and three windows share some records field by field:
//
//   Num 1..16  the worksheet lines: Koeff the coefficient, Compound the compound, Mass the mass
//              of line Num; LastLine the reference line of the masses and AutoKoeff the
//              automatic-coefficients switch, the same in every line record (restoring takes them
//              from line 16)
//   Num 100    the main window's place: Koeff left, Compound top, Mass width (decimal texts),
//              LastLine height, AutoKoeff maximized
//   Num 101    Koeff: the language, "1" Russian or "2" English (the main window);
//              Compound: the solute, Mass: the concentration (the solution wizard)
//   Num 102    Compound: the solvent, Mass: the density, LastLine: the equivalents (the wizard)
//   Num 103    Compound: sixteen fixed-coefficient marks, "+" locked and "-" free (the main
//              window); Mass: the concentration method as its text (the wizard)
//   Num 104    Compound: the 40 option marks of the preview, Mass: the vessel weight (the
//              preview window)
//
// Each window writes only its own fields of a shared record, so saving the worksheet never
// touches the wizard's entries and the other way round.

namespace molverix::app {

// Number of line records: records 1 to 16.
constexpr int kWorksheetLines = 16;

constexpr int kPlacementRecord = 100;
constexpr int kLanguageRecord = 101;
constexpr int kSoluteRecord = 101;
constexpr int kSolventRecord = 102;
constexpr int kFixedMarksRecord = 103;
constexpr int kMethodRecord = 103;
constexpr int kPreviewOptionsRecord = 104;

} // namespace molverix::app
