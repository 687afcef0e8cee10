#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "skin/observer.h"
#include "skin/picture_table.h"
#include "skin/record_scan.h"
#include "skin/skin_file.h"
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

// Opens the skin at path to be read picture by picture, with the refusals of
// loadSkinOrFail as failures.
void openSkinFile(skin::SkinFile& file, const std::string& path);

// Runs read, which opens and reads the skins at paths picture by picture
// (openSkinFile, SkinFile::loadEntry), so that it fails as loading the skins
// one after the other with loadNamingSkin fails: when read raises, each skin
// is checked in turn as the load checks it (ScanSkin, holding one picture at
// a time), and the first that would not load raises its failure, worded as
// loadNamingSkin words it; read's own failure is raised when all would load.
void readNamingSkins(const std::vector<std::string>& paths, const std::function<void()>& read);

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
