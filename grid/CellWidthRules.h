#pragma once
// The rule behind the cell widths, asking ICU: what CharCells answers for characters outside its
// generated table, and what the table is generated from at build time.

int CellsByRule(char32_t c);
