// The words of a step: one line of text, or one JSON object; and the names
// of cells, units, outcomes and ratings they use.
#include <string>

#include "technique_table.h"

namespace zifra {

using namespace techniques_detail;

namespace {

constexpr const char* kind_names[][2] = {{"row", "rows"}, {"column", "columns"}, {"box", "boxes"}};

void append_values(std::string& out, std::uint32_t values, const char* between) {
    bool first = true;
    for (; values; values = clear_low_bit(values)) {
        if (!first) out += between;
        out += std::to_string(low_bit(values) + 1);
        first = false;
    }
}

void append_cells(std::string& out, const std::vector<int>& cells, std::size_t from, std::size_t to,
                  const geometry& shape) {
    for (std::size_t i = from; i < to; ++i) {
        if (i > from) out += ' ';
        out += cell_name(cells[i], shape);
    }
}

// Units of one kind in a row are named once: "rows 1 5, columns 2 8".
void append_units(std::string& out, const std::vector<int>& units, const geometry& shape) {
    for (std::size_t i = 0; i < units.size();) {
        const int kind = units[i] / shape.size;
        std::size_t j = i;
        while (j < units.size() && units[j] / shape.size == kind) ++j;
        if (i > 0) out += ", ";
        out += kind_names[kind][j - i > 1 ? 1 : 0];
        for (; i < j; ++i) out += ' ' + std::to_string(units[i] % shape.size + 1);
    }
}

// "removes 3 7 from r1c8 r1c9, 7 from r1c4": cells with the same values
// taken out are named together, in the order the first of them comes.
void append_removals(std::string& out, const step& s, const geometry& shape) {
    out += "removes ";
    std::vector<bool> done(s.eliminations.size(), false);
    bool first = true;
    for (std::size_t i = 0; i < s.eliminations.size(); ++i) {
        if (done[i]) continue;
        if (!first) out += ", ";
        first = false;
        append_values(out, s.eliminations[i].values, " ");
        out += " from";
        for (std::size_t j = i; j < s.eliminations.size(); ++j) {
            if (done[j] || s.eliminations[j].values != s.eliminations[i].values) continue;
            done[j] = true;
            out += ' ' + cell_name(s.eliminations[j].cell, shape);
        }
    }
}

void append_pattern(std::string& out, const step& s, text_form form, const geometry& shape) {
    switch (form) {
    case text_form::last_cell:
    case text_form::only_value:
    case text_form::only_place:
        break;
    case text_form::units:
        append_units(out, s.units, shape);
        break;
    case text_form::subset:
        append_cells(out, s.cells, 0, s.cells.size(), shape);
        out += " (";
        append_values(out, s.values, " ");
        out += ") in ";
        append_units(out, s.units, shape);
        break;
    case text_form::fish:
        append_values(out, s.values, " ");
        out += " in ";
        append_units(out, s.units, shape);
        break;
    case text_form::cells:
        append_cells(out, s.cells, 0, s.cells.size(), shape);
        out += " (";
        append_values(out, s.values, " ");
        out += ')';
        break;
    case text_form::wing:
        for (std::size_t i = 0; i < s.cells.size(); ++i) {
            if (i > 0) out += ", ";
            out += cell_name(s.cells[i], shape) + " (";
            append_values(out, s.cell_values[i], " ");
            out += ')';
        }
        break;
    case text_form::w_wing: {
        // The link's value is the pair's value that stays.
        const std::uint32_t link = s.values & ~s.eliminations[0].values;
        append_cells(out, s.cells, 0, 2, shape);
        out += " (";
        append_values(out, s.values, " ");
        out += "), ";
        append_values(out, link, " ");
        out += " in " + unit_name(s.units[0], shape) + " only at ";
        append_cells(out, s.cells, 2, 4, shape);
        break;
    }
    case text_form::x_chain:
        // The links alternate, strong first: if a cell lacks the value, the
        // next has it; if a cell has it, the next lacks it.
        append_values(out, s.values, " ");
        out += ": ";
        for (std::size_t i = 0; i < s.cells.size(); ++i) {
            if (i > 0) out += i % 2 == 1 ? " = " : " - ";
            out += cell_name(s.cells[i], shape);
        }
        break;
    case text_form::xy_chain: {
        // Each cell (a=b): if it is not a, it is b.
        std::uint32_t lacks = s.values;
        for (std::size_t i = 0; i < s.cells.size(); ++i) {
            const std::uint32_t holds = s.cell_values[i] & ~lacks;
            if (i > 0) out += ' ';
            out += cell_name(s.cells[i], shape) + " (" + std::to_string(low_bit(lacks) + 1) + '=' +
                   std::to_string(low_bit(holds) + 1) + ')';
            lacks = holds;
        }
        break;
    }
    case text_form::colours:
        append_values(out, s.values, " ");
        out += ": ";
        append_cells(out, s.cells, 0, static_cast<std::size_t>(s.first_colour), shape);
        out += " | ";
        append_cells(out, s.cells, static_cast<std::size_t>(s.first_colour), s.cells.size(), shape);
        break;
    }
}

void append_json_string(std::string& out, std::string_view text) {
    out += '"';
    for (char ch : text) {
        if (ch == '"' || ch == '\\') out += '\\';
        out += ch;
    }
    out += '"';
}

}  // namespace

std::string cell_name(int cell, const geometry& shape) {
    return 'r' + std::to_string(cell / shape.size + 1) + 'c' + std::to_string(cell % shape.size + 1);
}

std::string unit_name(int unit, const geometry& shape) {
    return std::string(kind_names[unit / shape.size][0]) + ' ' + std::to_string(unit % shape.size + 1);
}

std::string step_text(const step& s, const geometry& shape) {
    const technique_entry& t = technique_table()[static_cast<std::size_t>(s.technique)];
    std::string out(t.info.name);
    out += ": ";
    if (s.place_cell >= 0) {
        out += cell_name(s.place_cell, shape) + " = " + std::to_string(s.place_value);
        if (t.form == text_form::last_cell) out += " (last cell of " + unit_name(s.units[0], shape) + ')';
        else if (t.form == text_form::only_place) out += " (only place in " + unit_name(s.units[0], shape) + ')';
        else out += " (only candidate left)";
        return out;
    }
    append_pattern(out, s, t.form, shape);
    out += ": ";
    append_removals(out, s, shape);
    return out;
}

std::string step_json(const step& s, const geometry& shape) {
    std::string out = "{\"technique\":";
    append_json_string(out, techniques()[static_cast<std::size_t>(s.technique)].name);
    out += ",\"units\":[";
    for (std::size_t i = 0; i < s.units.size(); ++i) {
        if (i > 0) out += ',';
        append_json_string(out, unit_name(s.units[i], shape));
    }
    out += "],\"cells\":[";
    for (std::size_t i = 0; i < s.cells.size(); ++i) {
        if (i > 0) out += ',';
        append_json_string(out, cell_name(s.cells[i], shape));
    }
    out += ']';
    // A colouring's cells are its two colours one after the other.
    if (s.first_colour > 0) out += ",\"first_colour\":" + std::to_string(s.first_colour);
    out += ",\"values\":[";
    append_values(out, s.values, ",");
    out += ']';
    if (!s.cell_values.empty()) {
        out += ",\"candidates\":[";
        for (std::size_t i = 0; i < s.cell_values.size(); ++i) {
            out += i > 0 ? ",[" : "[";
            append_values(out, s.cell_values[i], ",");
            out += ']';
        }
        out += ']';
    }
    if (s.place_cell >= 0) {
        out += ",\"place\":{\"cell\":";
        append_json_string(out, cell_name(s.place_cell, shape));
        out += ",\"value\":" + std::to_string(s.place_value) + '}';
    } else {
        out += ",\"removes\":[";
        for (std::size_t i = 0; i < s.eliminations.size(); ++i) {
            if (i > 0) out += ',';
            out += "{\"cell\":";
            append_json_string(out, cell_name(s.eliminations[i].cell, shape));
            out += ",\"values\":[";
            append_values(out, s.eliminations[i].values, ",");
            out += "]}";
        }
        out += ']';
    }
    out += ",\"text\":";
    append_json_string(out, step_text(s, shape));
    out += '}';
    return out;
}

std::string outcome_text(outcome end, int open_cells) {
    switch (end) {
    case outcome::solved:
        return "solved";
    case outcome::stuck:
        return "stuck: no technique applies (" + std::to_string(open_cells) + " cells open)";
    case outcome::contradiction:
        break;
    }
    return "contradiction: no solution";
}

std::string rating_text(const rating& r) {
    std::string out(grade_name(r.level));
    out += " (";
    if (r.needs_search) out += "needs search after " + std::to_string(r.steps) + (r.steps == 1 ? " step" : " steps");
    else if (r.hardest < 0) out += "nothing to do";
    else out += techniques()[static_cast<std::size_t>(r.hardest)].name;
    out += ", score " + std::to_string(r.score) + ')';
    return out;
}

std::string rating_json(const rating& r) {
    std::string out = "{\"grade\":";
    append_json_string(out, grade_name(r.level));
    out += ",\"hardest\":";
    if (r.hardest < 0) out += "null";
    else append_json_string(out, techniques()[static_cast<std::size_t>(r.hardest)].name);
    out += ",\"score\":" + std::to_string(r.score);
    out += ",\"needs_search\":";
    out += r.needs_search ? "true" : "false";
    out += ",\"steps\":" + std::to_string(r.steps) + ",\"open_cells\":" + std::to_string(r.open_cells);
    out += ",\"uses\":{";
    bool first = true;
    for (std::size_t i = 0; i < r.uses.size(); ++i) {
        if (r.uses[i] == 0) continue;
        if (!first) out += ',';
        first = false;
        append_json_string(out, techniques()[i].name);
        out += ':' + std::to_string(r.uses[i]);
    }
    out += "}}";
    return out;
}

}  // namespace zifra
