#pragma once

#include "DisplayValue.h"

// A module's display cells are declared once, in a table macro beside its presentation, one row
// per cell:
//     CELL(Type, field, property, initial...)
// `field` names the presentation's member and the cell's --print-stats key, `property` the
// model's cell and its QML property, and `initial` (the arguments of a braced initializer) what
// the cell shows before the first reading and after a stop. The expanders below make each piece
// from the rows, so a cell cannot be left out of one of them.

// The cell class showing a value of type T; a value with another face in QML specializes it.
template <class T> struct CellOf { using type = DisplayValue<T>; };
template <class T> using CellFor = typename CellOf<T>::type;

// The presentation's member.
#define DISPLAY_CELL_FIELD(Type, field, property, ...) Type field{__VA_ARGS__};
// The model's cell, starting at its initial value and owned by the model; its read-only QML
// property and that property's reader.
#define DISPLAY_CELL_MEMBER(Type, field, property, ...)                                            \
    CellFor<Type> property{Type{__VA_ARGS__}, this};
#define DISPLAY_CELL_PROPERTY(Type, field, property, ...)                                          \
    Q_PROPERTY(DisplayCell* property READ property##Cell CONSTANT FINAL)
#define DISPLAY_CELL_READER(Type, field, property, ...)                                            \
    DisplayCell* property##Cell() {                                                                \
        return &property;                                                                          \
    }
// In the model's apply(const Presentation& presentation): one comparison per unchanged cell.
#define DISPLAY_CELL_ASSIGN(Type, field, property, ...) property.assign(presentation.field);
// Copies what the cells show into the presentation `shown`.
#define DISPLAY_CELL_SHOWN(Type, field, property, ...) shown.field = property.value();
