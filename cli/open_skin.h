#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <string>

#include "skin/observer.h"
#include "skin/picture_table.h"
#include "skin/record_scan.h"
#include "skin/skin_loader.h"

namespace gcftool {

// Loads the skin at path, turning the refused load results into failures:
// "Cannot open file %s" and "Skin includes more than 4096 pictures.", the
// latter with the count as its reason.
// Read and decode failures of the load are raised as they come. Returns the
// skin's size in bytes as the load reported it.
int64_t loadSkinOrFail(skin::SkinDocument& doc, const std::string& path);

// The same for a command that reads several skins: a failure whose text does
// not name the file (all but "Cannot open file") is prefixed with the skin's
// path, so that it says which skin failed: "new.gcf: Stream read error".
int64_t loadNamingSkin(skin::SkinDocument& doc, const std::string& path);

// The refused load results as failures, the same two as above; head and size
// are the skin's as the load read them.
void failUnlessLoaded(skin::LoadResult result, const std::string& path, const skin::THead& head, uint64_t size);

// Runs walk (a ScanSkin or ScanAndExtract on scan) and turns its refused
// results into failures as above. A read or decode failure part-way is kept,
// not raised: scan then holds the pictures walked before it, for the command
// to report before it raises the failure with rethrowIfFailed.
std::exception_ptr walkKeepingFailure(const std::function<skin::LoadResult()>& walk, const skin::SkinScan& scan,
                                      const std::string& path);
void rethrowIfFailed(const std::exception_ptr& failure);

}  // namespace gcftool
