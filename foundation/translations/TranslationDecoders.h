#pragma once
// Registers TaskTranslations in the task decoder; part of the foundation's decoder registration.

void RegisterTranslationDecoders();
