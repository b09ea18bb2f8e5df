#pragma once

// The book menu's widgets in the widget factory: "Books" and the developer screen
// "BooksPreview", and the store's resource groups through the resource manager. Called once
// before any layer file loads.
void InstallBooks();
