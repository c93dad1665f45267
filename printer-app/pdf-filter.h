// Document formats other than PostScript: PDF through pdftops, then the PostScript road.
#pragma once

#include <pappl/pappl.h>

namespace vqapp {

struct AppContext;

// Registers the PDF filter with PAPPL.
void AddDocumentFilters(pappl_system_t* system, AppContext* context);

}  // namespace vqapp
