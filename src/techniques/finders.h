// The search of each technique, one .cpp a family; the table of
// technique_table.cpp puts them in order. Each takes the position and fills
// in the first step it finds (see finder in candidate_grid.h).
#pragma once

#include "candidate_grid.h"

namespace zifra::techniques_detail {

bool find_full_house(const candidate_grid& grid, step& out);
bool find_naked_single(const candidate_grid& grid, step& out);
bool find_hidden_single(const candidate_grid& grid, step& out);
bool find_pointing(const candidate_grid& grid, step& out);
bool find_claiming(const candidate_grid& grid, step& out);
bool find_naked_pair(const candidate_grid& grid, step& out);
bool find_naked_triple(const candidate_grid& grid, step& out);
bool find_naked_quad(const candidate_grid& grid, step& out);
bool find_hidden_pair(const candidate_grid& grid, step& out);
bool find_hidden_triple(const candidate_grid& grid, step& out);
bool find_hidden_quad(const candidate_grid& grid, step& out);
bool find_x_wing(const candidate_grid& grid, step& out);
bool find_swordfish(const candidate_grid& grid, step& out);
bool find_jellyfish(const candidate_grid& grid, step& out);
bool find_xy_wing(const candidate_grid& grid, step& out);
bool find_xyz_wing(const candidate_grid& grid, step& out);
bool find_w_wing(const candidate_grid& grid, step& out);
bool find_simple_colouring(const candidate_grid& grid, step& out);
bool find_x_chain(const candidate_grid& grid, step& out);
bool find_remote_pairs(const candidate_grid& grid, step& out);
bool find_xy_chain(const candidate_grid& grid, step& out);
bool find_unique_rectangle(const candidate_grid& grid, step& out);

}  // namespace zifra::techniques_detail
