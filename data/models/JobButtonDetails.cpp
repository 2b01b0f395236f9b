/*
 * Builds a button's translated title and its printable form from the job id, an unset id counting
 * as empty text.
 */
#include "data/models/JobButtonDetails.h"

#include "foundation/core/The.h"
#include "foundation/translations/TextPack.h"

std::string JobButtonDetails::GetTitle() const {
  return The::localization().Get("action." + jobId.value_or(std::string()));
}

std::string JobButtonDetails::ToString() const {
  std::string text(TypeName());
  text += '[';
  text += jobId.value_or(std::string());
  text += ']';
  return text;
}
