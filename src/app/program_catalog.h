// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The program's own texts: the catalogs of data/locale/, compiled and embedded by the build, over
// the program's language table (app/languages.h).

#include "app/catalog.h"

#include <span>

namespace molverix::app {

// The catalogs of every language of `programLanguages()`, made on the first call and kept for
// the run; safe to call from any thread. Never throws: the build has checked the catalogs (a
// fault of the build would end the program on the first call, with the CatalogError's text).
const Catalog& programCatalog();

// The compiled catalogs themselves, one per language; defined by the file the build generates
// from data/locale/*.po.
std::span<const CatalogSource> programCatalogSources();

} // namespace molverix::app
