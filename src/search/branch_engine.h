// An engine beside the search that takes over a hard branch and searches it
// as a whole: the SAT engine (sat/), which the caller gives a solver of the
// largest grids. The search calls it only through this face, so that
// programs that never use one link none of it.
#pragma once

#include "propagation.h"

namespace zifra::core {

template <class G>
class branch_engine {
public:
    // Receives one solution of a branch, as the value of every cell; false
    // when it holds no more, which ends the search of the branch.
    class keeper {
    public:
        virtual bool keep(const unsigned char* value) = 0;

        // The solutions of the branch that the keeper holds already, found
        // by a search of a wider branch that gave up: the engine leaves them
        // out and looks only for the rest. known_solution writes the value
        // of every open cell of solution i.
        virtual int known() const { return 0; }
        virtual void known_solution(int i, unsigned char* value) const {
            (void)i;
            (void)value;
        }

        // Whether the search keeps to some ways of the branch: the values
        // of one of its open cells.
        virtual bool keeps_to(int& cell, value_mask& values) const {
            (void)cell;
            (void)values;
            return false;
        }

    protected:
        ~keeper() = default;
    };

    // Makes the formula of the root state's open cells and candidates,
    // unless it is made already for this search. Every later branch must lie
    // within that root, which stays at the bottom of the state stack.
    virtual void open(const grid_state<G>& root) = 0;

    // Hands every solution of the branch (the root with the cells filled in
    // stack[depth]; the levels above it serve as scratch, with p) to
    // keeper, in no particular order, but for those it knows. Returns false
    // when keeper refused one; the engine then forgets the solutions it
    // handed, which the keeper may pass on to the sub-branches of this one.
    virtual bool search_whole(grid_state<G>* stack, int depth, propagation<G>& p, keeper& keeper) = 0;

    // The clauses the searches of the open formula have learnt (about one
    // for each conflict; none without a formula): a measure of their work
    // that is the same on every run.
    virtual long long learnt_clauses() const = 0;

    // Drops the formula, at the end of every search.
    virtual void close() = 0;

protected:
    ~branch_engine() = default;
};

}  // namespace zifra::core
