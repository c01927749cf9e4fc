// The techniques in the order a person tries them, with their weights and
// grades:
//
//   grade    techniques (weight)
//   easy     full house 4, naked single 5, hidden single 14
//   medium   locked candidates 50, naked pair 60, hidden pair 70
//   hard     naked triple 80, X-wing 100, hidden triple 100, unique
//            rectangle 100, remote pairs 110, naked quad 120, XY-wing 140
//   expert   swordfish 150, simple colouring 150, W-wing 150, hidden quad
//            150, jellyfish 160, XYZ-wing 180, X-chain 200, XY-chain 260
//   extreme  none of them finishes the puzzle: search (1000)
#include "technique_table.h"

#include <array>

#include "finders.h"

namespace zifra {

using namespace techniques_detail;

namespace {

// clang-format off
constexpr technique_entry table[] = {
    {{"full house",                    4, grade::easy,   false}, find_full_house,       text_form::last_cell},
    {{"naked single",                  5, grade::easy,   false}, find_naked_single,     text_form::only_value},
    {{"hidden single",                14, grade::easy,   false}, find_hidden_single,    text_form::only_place},
    {{"locked candidates (pointing)", 50, grade::medium, false}, find_pointing,         text_form::units},
    {{"locked candidates (claiming)", 50, grade::medium, false}, find_claiming,         text_form::units},
    {{"naked pair",                   60, grade::medium, false}, find_naked_pair,       text_form::subset},
    {{"hidden pair",                  70, grade::medium, false}, find_hidden_pair,      text_form::subset},
    {{"naked triple",                 80, grade::hard,   false}, find_naked_triple,     text_form::subset},
    {{"X-wing",                      100, grade::hard,   false}, find_x_wing,           text_form::fish},
    {{"hidden triple",               100, grade::hard,   false}, find_hidden_triple,    text_form::subset},
    {{"unique rectangle",            100, grade::hard,   true},  find_unique_rectangle, text_form::cells},
    {{"remote pairs",                110, grade::hard,   false}, find_remote_pairs,     text_form::colours},
    {{"naked quad",                  120, grade::hard,   false}, find_naked_quad,       text_form::subset},
    {{"XY-wing",                     140, grade::hard,   false}, find_xy_wing,          text_form::wing},
    {{"swordfish",                   150, grade::expert, false}, find_swordfish,        text_form::fish},
    {{"simple colouring",            150, grade::expert, false}, find_simple_colouring, text_form::colours},
    {{"W-wing",                      150, grade::expert, false}, find_w_wing,           text_form::w_wing},
    {{"hidden quad",                 150, grade::expert, false}, find_hidden_quad,      text_form::subset},
    {{"jellyfish",                   160, grade::expert, false}, find_jellyfish,        text_form::fish},
    {{"XYZ-wing",                    180, grade::expert, false}, find_xyz_wing,         text_form::wing},
    {{"X-chain",                     200, grade::expert, false}, find_x_chain,          text_form::x_chain},
    {{"XY-chain",                    260, grade::expert, false}, find_xy_chain,         text_form::xy_chain},
};
// clang-format on

constexpr auto infos = [] {
    std::array<technique_info, std::size(table)> all{};
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = table[i].info;
    return all;
}();

constexpr std::string_view grade_names[] = {"easy", "medium", "hard", "expert", "extreme"};

}  // namespace

std::span<const technique_entry> techniques_detail::technique_table() { return table; }

std::span<const technique_info> techniques() { return infos; }

int technique_index(std::string_view name) {
    for (std::size_t i = 0; i < std::size(table); ++i)
        if (table[i].info.name == name) return static_cast<int>(i);
    return -1;
}

std::string_view grade_name(grade g) { return grade_names[static_cast<int>(g)]; }

}  // namespace zifra
