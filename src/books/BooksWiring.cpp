#include "books/BooksWiring.h"

#include "books/Books.h"
#include "books/BooksPreview.h"
#include "gui/WidgetFactory.h"

void InstallBooks() {
  WidgetFactory::Register("Books", &CreateNamedWidget<Books>);
  WidgetFactory::Register("BooksPreview", &CreateNamedWidget<BooksPreview>);
}
