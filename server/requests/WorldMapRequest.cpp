/*
 * Builds the rectangle list of a map request and turns the answer into a task. ProcessResponse
 * decodes the tree, collects its errors, filters it by its root and hands what is left to the task
 * manager.
 */
#include "server/requests/WorldMapRequest.h"

#include "foundation/core/Logger.h"
#include "foundation/core/The.h"
#include "server/net/WWWRequestEncoder.h"
#include "foundation/tasks/Task.h"
#include "server/tasks/TaskManager.h"

std::function<bool(const Task& task)> WorldMapRequest::IsWorldMapView;

WorldMapRequest::WorldMapRequest(std::int32_t minX, std::int32_t minY, std::int32_t maxX, std::int32_t maxY)
    : chunks(Wire::NewList<std::shared_ptr<WorldMapRequestChunk>>()) {
  AddChunk(minX, minY, maxX, maxY);
}

void WorldMapRequest::AddChunk(std::int32_t minX, std::int32_t minY, std::int32_t maxX, std::int32_t maxY) {
  // A default-made request, or one built from a null list, has no list yet.
  if (!chunks) chunks = Wire::NewList<std::shared_ptr<WorldMapRequestChunk>>();
  chunks->push_back(std::make_shared<WorldMapRequestChunk>(minX, minY, maxX, maxY));
}

std::string WorldMapRequest::GetStringDescription() const {
  if (!chunks) return "NULL";
  return std::string(TypeName()) + " chunks [" + std::to_string(chunks->size()) + "]";
}

void WorldMapRequest::ProcessResponse(const WWWRequest& exchange) {
  std::shared_ptr<Task> task = WWWRequestEncoder::DecodeResponse<Task>(exchange, Task::decodeRouter);
  // A tree that carries errors runs as every answer's tree does, so its error tasks show their messages; any
  // other root than the view task goes at once, unrun.
  const bool carriesErrors = task && CollectErrorMessages(*task);
  // While IsWorldMapView is unset, a tree without errors is dropped too; the drop is then logged
  // like an answer that decoded to nothing.
  if (task && !carriesErrors && !(IsWorldMapView && IsWorldMapView(*task))) task.reset();
  if (!task) {
    Error("Empty response for " + GetStringDescription());
    return;
  }
  // Must come before Add, which takes the pointer by move and leaves task null.
  if (Engine::Package::LogResponsiveResponse) Info(task->GetLog());
  The::taskManager().Add(std::move(task), false);
}
