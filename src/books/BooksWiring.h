#pragma once

// The book menu's widgets in the widget factory: "Books" and the developer screen
// "BooksPreview". Called once before any layer file loads.
void InstallBooks();
