// SPDX-License-Identifier: GPL-3.0-or-later

#include "chem/composition.h"

#include "chem/elements.h"

namespace molverix::chem {

// Adds up, scales, stores and weighs the element counts of a compound. addElementCount keeps the
// slots packed from the front, mergeComposition builds on it, and filledSlots counts up to the
// first empty slot. compositionOfRecord and storeComposition carry the pairs between this form and
// a record, and compositionMoleMass weighs them with the masses from the element table.
void clearComposition(Composition& c) {
    c.fill(ElementCount{});
}

bool addElementCount(Composition& c, int element, double count) {
    for (ElementCount& slot : c) {
        // An empty slot proves the element absent only while there are no gaps: with H, empty, O,
        // adding O would fill the gap and leave O in two slots.
        if (slot.element == 0) {
            slot.element = element;
            slot.count = count;
            return true;
        }
        if (slot.element == element) {
            slot.count += count;
            return true;
        }
    }
    return false;
}

bool mergeComposition(Composition& dst, const Composition& src) {
    for (const ElementCount& slot : src) {
        if (slot.element != 0 && !addElementCount(dst, slot.element, slot.count)) {
            return false;
        }
    }
    return true;
}

void scaleComposition(Composition& c, double factor) {
    for (ElementCount& slot : c) {
        // A factor of 0 clears the counts but not the element numbers, so filledSlots stays the
        // same.
        slot.count *= factor;
    }
}

std::size_t filledSlots(const Composition& c) {
    std::size_t filled = 0;
    while (filled < c.size() && c[filled].element != 0) {
        ++filled;
    }
    return filled;
}

Composition compositionOfRecord(const app::CompoundRecord& record) {
    Composition c;
    for (std::size_t i = 0; i < kCompositionSlots; ++i) {
        c[i].element = record.elements[i];
        c[i].count = record.counts[i];
    }
    return c;
}

void storeComposition(const Composition& c, app::CompoundRecord& record) {
    for (std::size_t i = 0; i < kCompositionSlots; ++i) {
        record.elements[i] = c[i].element;
        // A count left over in an empty slot is not passed on to the record.
        record.counts[i] = c[i].element == 0 ? 0.0 : c[i].count;
    }
}

double compositionMoleMass(const Composition& c, const Elements& elements) {
    double sum = 0.0;
    for (const ElementCount& slot : c) {
        if (slot.element <= 0) {
            continue;
        }
        if (const app::ElementRecord* element = elements.find(slot.element)) {
            // The product and the addition in extended precision, the running sum as a double.
            sum = static_cast<double>(static_cast<long double>(sum) +
                                      static_cast<long double>(slot.count) *
                                          static_cast<long double>(element->mass));
        }
    }
    return sum;
}

} // namespace molverix::chem
