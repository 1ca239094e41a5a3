// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/program_catalog.h"

namespace molverix::app {

const Catalog& programCatalog() {
    // A function-local static is built once, even when several threads call together.
    static const Catalog catalog(programLanguages(), programCatalogSources());
    return catalog;
}

} // namespace molverix::app
