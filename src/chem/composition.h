// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The composition of a compound: up to eight pairs of element number and count, the in-memory
// form of a compound record's fields N1..N8 / K1..K8.
//
// Rules every operation keeps: filled slots come first, in the order in which their elements
// first appeared; each element occurs in at most one slot; a cleared composition is all 0 / 0.0.
// Slot i of the array (0-based) is slot i+1 of the record.

#include "app/tables.h"

#include <array>
#include <cstddef>

namespace molverix::chem {

class Elements;

constexpr std::size_t kCompositionSlots = 8;

struct ElementCount {
    int element = 0;    // element number; 0 marks an empty slot
    double count = 0.0; // atoms of that element per formula unit; may be fractional or 0
};

using Composition = std::array<ElementCount, kCompositionSlots>;

// All eight slots to element 0, count 0.0.
void clearComposition(Composition& c);

// Adds `count` atoms of `element` (> 0): to the slot already holding that element, else to the
// first empty slot. False, with `c` unchanged, when all eight slots hold other elements.
bool addElementCount(Composition& c, int element, double count);

// Adds every filled slot of `src`, in slot order, into `dst` with `addElementCount`. Stops with
// false at the first element that finds no slot (the slots added before it stay added).
bool mergeComposition(Composition& dst, const Composition& src);

// Multiplies every count of the eight slots by `factor`.
void scaleComposition(Composition& c, double factor);

// The number of filled slots at the front (the composition's element count).
std::size_t filledSlots(const Composition& c);

// The eight pairs of a compound record: Element := N(i), Count := K(i), as stored (numbers that
// no element carries are kept; they weigh nothing in `compositionMoleMass`).
Composition compositionOfRecord(const app::CompoundRecord& record);

// Writes all eight pairs into the record's N/K fields (zeros for empty slots); the name and ID
// are left alone.
void storeComposition(const Composition& c, app::CompoundRecord& record);

// Molar mass in g/mol: the sum over the slots with element > 0 that the table knows of
// count x atomic mass, each product formed in extended precision and the sum kept as a double.
// Slots whose element the table lacks add nothing; an empty composition weighs 0.
double compositionMoleMass(const Composition& c, const Elements& elements);

} // namespace molverix::chem
