// Working through a stream of items on several threads with the results in
// input order. Items are taken in batches, so that a thread's share of the
// locking is small against the work; at most a few batches per thread are
// read ahead or wait to be written, so memory stays bounded however long the
// input is.
#pragma once

#include <atomic>
#include <chrono>
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "workers.h"

namespace zifra {

// produce() gives the next item or nothing at the end; work(item, context)
// turns an item into its result on some thread, with that thread's own
// Context (made when the thread starts: a solver, which keeps its search
// state between items); deliver(result) takes the results in the order of
// the items, on the calling thread. With one thread everything runs on the
// calling thread, unless the run can be interrupted: then the work goes on
// one thread of its own, so that the calling thread sees the interruption
// while an item's work would not end.
//
// A batch is sized to take about a millisecond by the work seen so far: a
// collection of quick puzzles goes in large batches, a few slow ones go one
// by one to every thread.
//
// Threads are started as batches wait with none idle to take them, up to
// threads: a single puzzle costs one thread's memory, not every one's. A
// thread the system will not start leaves the work to those there are.
//
// interrupted(), when given, is asked while results are awaited: once it
// says true, the results ready in order are delivered and leave() is
// called, which ends the process, so that a run stopped by a signal does
// not wait for the puzzles still being worked on (a minute, for a hard
// large grid).
//
// input_waits(), when given, is asked before each item is produced: when
// produce() would wait for input not there yet, the items taken are worked
// and delivered first, so that answers to input typed or piped slowly are
// not held back until more comes.
template <typename Item, typename Result, typename Context>
void run_in_order(int threads, const std::function<std::optional<Item>()>& produce,
                  const std::function<Result(const Item&, Context&)>& work,
                  const std::function<void(Result&)>& deliver,
                  const std::function<bool()>& interrupted = {}, const std::function<void()>& leave = {},
                  const std::function<bool()>& input_waits = {}) {
    if (threads <= 1 && !interrupted) {
        Context context;
        while (std::optional<Item> item = produce()) {
            Result r = work(*item, context);
            deliver(r);
        }
        return;
    }

    struct batch {
        std::size_t number;
        std::vector<Item> items;
    };
    std::mutex lock;
    std::condition_variable changed;
    std::deque<batch> waiting;                          // read, not yet taken
    std::map<std::size_t, std::vector<Result>> done;    // worked, not yet delivered
    std::size_t in_flight = 0;  // batches read and not yet delivered
    int idle = 0;               // threads waiting for a batch
    bool input_over = false, stopping = false;
    std::exception_ptr failure;
    const std::size_t most_in_flight = static_cast<std::size_t>(threads) * 4;
    std::atomic<long long> work_nanoseconds{0}, items_worked{0};
    auto batch_size = [&]() -> std::size_t {
        constexpr long long BATCH_NANOSECONDS = 1000000, MOST_ITEMS = 256;
        long long items = items_worked.load(), spent = work_nanoseconds.load();
        if (items == 0) return 1;
        long long per_item = spent / items + 1;
        return static_cast<std::size_t>(std::clamp(BATCH_NANOSECONDS / per_item, 1LL, MOST_ITEMS));
    };

    auto worker = [&] {
        Context context;
        for (;;) {
            batch b;
            {
                std::unique_lock<std::mutex> hold(lock);
                ++idle;
                changed.wait(hold, [&] { return !waiting.empty() || input_over || stopping; });
                --idle;
                if (stopping || waiting.empty()) return;
                b = std::move(waiting.front());
                waiting.pop_front();
            }
            std::vector<Result> results;
            results.reserve(b.items.size());
            auto started = std::chrono::steady_clock::now();
            try {
                for (const Item& item : b.items) results.push_back(work(item, context));
                auto spent = std::chrono::steady_clock::now() - started;
                work_nanoseconds += std::chrono::duration_cast<std::chrono::nanoseconds>(spent).count();
                items_worked += static_cast<long long>(b.items.size());
            } catch (...) {
                std::lock_guard<std::mutex> hold(lock);
                if (!failure) failure = std::current_exception();
                stopping = true;
                changed.notify_all();
                return;
            }
            std::lock_guard<std::mutex> hold(lock);
            done.emplace(b.number, std::move(results));
            changed.notify_all();
        }
    };

    std::size_t next_to_deliver = 0;
    // Delivers what is ready in order; waits for it when wait_for_room asks
    // that fewer than most_in_flight batches be outstanding, or for all of
    // them at the end.
    auto deliver_ready = [&](bool until_all) {
        for (;;) {
            std::vector<Result> results;
            {
                std::unique_lock<std::mutex> hold(lock);
                auto may_go_on = [&] {
                    return stopping || done.count(next_to_deliver) != 0 ||
                           (!until_all && in_flight < most_in_flight) || in_flight == 0;
                };
                // A signal cannot wake the wait, so an interrupted run looks
                // at it every few milliseconds.
                while (!may_go_on()) {
                    if (interrupted && interrupted()) {
                        for (auto ready = done.find(next_to_deliver); ready != done.end();
                             ready = done.find(++next_to_deliver))
                            for (Result& r : ready->second) deliver(r);
                        leave();
                    }
                    if (interrupted) changed.wait_for(hold, std::chrono::milliseconds(20));
                    else changed.wait(hold);
                }
                if (stopping) return;
                auto ready = done.find(next_to_deliver);
                if (ready == done.end()) return;
                results = std::move(ready->second);
                done.erase(ready);
                --in_flight;
                ++next_to_deliver;
                changed.notify_all();
            }
            for (Result& r : results) deliver(r);
        }
    };

    std::vector<std::unique_ptr<worker_thread>> pool;
    auto start_thread_if_needed = [&] {
        {
            std::lock_guard<std::mutex> hold(lock);
            if (idle >= static_cast<int>(waiting.size()) || static_cast<int>(pool.size()) >= threads) return;
        }
        try {
            pool.push_back(std::make_unique<worker_thread>(worker));
        } catch (const std::exception&) {
            if (pool.empty()) throw;
            threads = static_cast<int>(pool.size());
        }
    };
    auto stop_all = [&] {
        {
            std::lock_guard<std::mutex> hold(lock);
            stopping = true;
            changed.notify_all();
        }
        pool.clear();
    };
    try {
        std::size_t number = 0;
        for (bool more = true; more;) {
            batch b{number, {}};
            const std::size_t size = batch_size();
            b.items.reserve(size);
            bool input_waited = false;
            for (; b.items.size() < size;) {
                if (input_waits && input_waits()) {
                    if (!b.items.empty()) {
                        input_waited = true;
                        break;
                    }
                    deliver_ready(true);
                    if (failure) break;
                }
                std::optional<Item> item = produce();
                if (!item) {
                    more = false;
                    break;
                }
                b.items.push_back(std::move(*item));
            }
            if (b.items.empty()) break;
            ++number;
            {
                std::lock_guard<std::mutex> hold(lock);
                waiting.push_back(std::move(b));
                ++in_flight;
                changed.notify_all();
            }
            start_thread_if_needed();
            deliver_ready(input_waited);
            if (failure) break;
        }
        {
            std::lock_guard<std::mutex> hold(lock);
            input_over = true;
            changed.notify_all();
        }
        deliver_ready(true);
    } catch (...) {
        stop_all();
        throw;
    }
    stop_all();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace zifra
