#pragma once
// The foundation's type-key decoders: TaskTranslations, TaskUpdateSchemas, TovSchemaObject, TovSchemaEnum,
// TovSchemasResponse.

void RegisterFoundationDecoders();
