// The task engine: one frame's pass of the task manager over 10,000 queued timed tasks (waiting, and all
// finishing in the same frame), one step of trees of 10,000 sequences (a chain nested 10,000 deep and
// a parallel group of 10,000 sequences), and one step of a sequence behind 200,000 null children.
//   bench_tasks --benchmark_min_time=0.5

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/utils/Utils.h"
#include "server/tasks/TaskError.h"
#include "server/tasks/TaskManager.h"
#include "foundation/tasks/TaskProcess.h"
#include "server/tasks/TaskSequence.h"

namespace {

constexpr std::int64_t kFarFuture = 4102444800000;  // 2100-01-01

// Half UTC timers, half game-time waits, none due.
void BM_PassOverWaitingTimedTasks(benchmark::State& state) {
  TaskManager manager;
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    if (i % 2 == 0) {
      manager.Add(std::make_shared<TaskProcess>(kFarFuture), true);
    } else {
      manager.Add(std::make_shared<TaskWait>(1.0e9f), true);
    }
  }
  for (auto _ : state) manager.Update();
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PassOverWaitingTimedTasks)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Every queued timer is due: the pass drops all of them.
void BM_PassFinishingEveryTimedTask(benchmark::State& state) {
  TaskManager manager;
  const auto count = static_cast<int>(state.range(0));
  std::vector<std::shared_ptr<Task>> tasks;
  for (auto _ : state) {
    state.PauseTiming();
    tasks.clear();
    for (int i = 0; i < count; ++i) tasks.push_back(std::make_shared<TaskProcess>(0));
    for (auto& task : tasks) manager.Add(task, true);
    state.ResumeTiming();
    manager.Update();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_PassFinishingEveryTimedTask)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A sequence whose head is a sequence ... 10,000 deep, over one waiting leaf: a step walks every level.
void BM_StepNestedSequences(benchmark::State& state) {
  TaskManager manager;
  const auto depth = static_cast<int>(state.range(0));
  std::shared_ptr<Task> tree = std::make_shared<TaskWait>(1.0e9f);
  for (int i = 0; i < depth; ++i) tree = std::make_shared<TaskSequence>(std::initializer_list<std::shared_ptr<Task>>{tree});
  manager.Add(tree, true);
  for (auto _ : state) manager.Update();
  state.SetItemsProcessed(state.iterations() * depth);
  // Released level by level: a chain this deep would take the destructors' recursion too far.
  while (auto sequence = std::dynamic_pointer_cast<TaskSequence>(tree)) {
    std::shared_ptr<Task> child = sequence->tasks->front();
    sequence->tasks->clear();
    tree = child;
  }
}
BENCHMARK(BM_StepNestedSequences)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A parallel group of 10,000 sequences, each over a waiting timer and a second step.
void BM_StepParallelOfSequences(benchmark::State& state) {
  TaskManager manager;
  const auto count = static_cast<int>(state.range(0));
  auto group = std::make_shared<TaskParallel>(Wire::NewList<std::shared_ptr<Task>>());
  for (int i = 0; i < count; ++i) {
    group->tasks->push_back(std::make_shared<TaskSequence>(std::initializer_list<std::shared_ptr<Task>>{
        std::make_shared<TaskProcess>(kFarFuture), std::make_shared<TaskOk>()}));
  }
  manager.Add(group, true);
  for (auto _ : state) manager.Update();
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_StepParallelOfSequences)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A sequence of 200,000 null children (an answer of task kinds this client does not know) before one
// waiting timer: the step drops every null head and updates the timer.
void BM_StepSequenceDroppingNullHeads(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto list = Wire::NewList<std::shared_ptr<Task>>();
    list->resize(count);
    list->push_back(std::make_shared<TaskProcess>(kFarFuture));
    TaskSequence sequence(list);
    state.ResumeTiming();
    benchmark::DoNotOptimize(sequence.Update());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}
BENCHMARK(BM_StepSequenceDroppingNullHeads)->Arg(200000)->Unit(benchmark::kMicrosecond);

}  // namespace

