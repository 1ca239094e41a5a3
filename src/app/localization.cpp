// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/localization.h"

namespace molverix::app {

bool Localization::setCurrent(Language language) {
    // Catalogs are compared by address, so a language of an equal but separate catalog is refused.
    if (language == m_current || &language.catalog() != m_catalog) {
        return false;
    }
    m_current = language;
    return true;
}

} // namespace molverix::app
