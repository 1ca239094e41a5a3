// SPDX-License-Identifier: GPL-3.0-or-later

#include "chem/composition.h"

#include "chem/elements.h"

namespace molverix::chem {

void ClearComposition(Composition& c) {
    c.fill(ElementCount{});
}

bool AddElementCount(Composition& c, int element, double count) {
    for (ElementCount& slot : c) {
        if (slot.Element == 0) {
            slot.Element = element;
            slot.Count = count;
            return true;
        }
        if (slot.Element == element) {
            slot.Count += count;
            return true;
        }
    }
    return false;
}

bool MergeComposition(Composition& dst, const Composition& src) {
    for (const ElementCount& slot : src) {
        if (slot.Element != 0 && !AddElementCount(dst, slot.Element, slot.Count)) {
            return false;
        }
    }
    return true;
}

void ScaleComposition(Composition& c, double factor) {
    for (ElementCount& slot : c) {
        slot.Count *= factor;
    }
}

std::size_t FilledSlots(const Composition& c) {
    std::size_t filled = 0;
    while (filled < c.size() && c[filled].Element != 0) {
        ++filled;
    }
    return filled;
}

Composition CompositionOfRecord(const app::CompoundRecord& record) {
    Composition c;
    for (std::size_t i = 0; i < kCompositionSlots; ++i) {
        c[i].Element = record.elements[i];
        c[i].Count = record.counts[i];
    }
    return c;
}

void StoreComposition(const Composition& c, app::CompoundRecord& record) {
    for (std::size_t i = 0; i < kCompositionSlots; ++i) {
        record.elements[i] = c[i].Element;
        record.counts[i] = c[i].Element == 0 ? 0.0 : c[i].Count;
    }
}

double CompositionMoleMass(const Composition& c, const Elements& elements) {
    double sum = 0.0;
    for (const ElementCount& slot : c) {
        if (slot.Element <= 0) {
            continue;
        }
        if (const app::ElementRecord* element = elements.find(slot.Element)) {
            // The product and the addition in extended precision, the running sum as a double.
            sum = static_cast<double>(static_cast<long double>(sum) +
                                      static_cast<long double>(slot.Count) *
                                          static_cast<long double>(element->Mass));
        }
    }
    return sum;
}

} // namespace molverix::chem
