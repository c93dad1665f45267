// The cache of parsed PPDs: a file is read again only when its path, modification time,
// size or identity has changed since the last read. A read takes the compiled copy kept on
// disk (ppd-disk-cache.h) when there is a good one, and compiles the PPD with libcups otherwise.
#pragma once

#include <memory>
#include <string>

#include "platform/ppd/ppd-model.h"
#include "platform/vq-api.h"

namespace vq::ppd {

// The parsed model of the file at path, from the cache when the file is unchanged; nullptr
// when the file cannot be read or parsed. Safe to call from several threads.
std::shared_ptr<const Model> GetCachedModel(const std::string& path);

// The number of reads done so far, compiles and loads of a compiled copy alike (a hit in
// memory does none); for tests and benchmarks.
VQ_API long CacheParseCount();

// Drops every cached model; contexts that hold one keep it alive.
void ClearCache();

}  // namespace vq::ppd
