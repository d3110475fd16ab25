#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// Reads every .fit file of a folder with the maker's decoder (@garmin/fitsdk) and prints, as
// one JSON object by file name, the fields that our reader gives: null where the file has no
// valid value, times as ISO dates in UTC, the enumerations our reader names by their profile
// names, other numbers with their scale applied. "intact" is the decoder's integrity check
// (header, size, CRC); a file that fails it has nothing else.
//   node dump.mjs FOLDER
import { Decoder, Profile, Stream } from "@garmin/fitsdk";
import fs from "node:fs";
import path from "node:path";

const { MesgNum } = Profile;
const folder = process.argv[2];

const fields = {
  file: [MesgNum.FILE_ID, "fileIdMesgs", ["type", "manufacturer", "product", "serialNumber", "timeCreated"]],
  sessions: [MesgNum.SESSION, "sessionMesgs", ["timestamp", "startTime", "sport", "subSport", "totalElapsedTime",
    "totalTimerTime", "totalDistance", "poolLength", "poolLengthUnit", "numLaps", "firstLapIndex", "numActiveLengths"]],
  laps: [MesgNum.LAP, "lapMesgs", ["messageIndex", "timestamp", "startTime", "totalElapsedTime", "totalTimerTime",
    "totalDistance", "totalCycles", "firstLengthIndex", "numLengths", "numActiveLengths", "swimStroke"]],
  lengths: [MesgNum.LENGTH, "lengthMesgs", ["messageIndex", "timestamp", "startTime", "totalElapsedTime",
    "totalTimerTime", "lengthType", "swimStroke", "totalStrokes"]],
  activity: [MesgNum.ACTIVITY, "activityMesgs", ["timestamp", "localTimestamp", "totalTimerTime", "numSessions"]],
};
const single = new Set(["file", "activity"]);  // of these, the first message
const named = new Set(["file", "sport", "subSport", "displayMeasure", "lengthType", "swimStroke"]);

function value(mesgNum, name, raw) {
  if (raw == null) return null;
  if (raw instanceof Date) return raw.toISOString();
  const type = Object.values(Profile.messages[mesgNum].fields).find((field) => field.name === name).type;
  return named.has(type) ? Profile.types[type][raw] ?? raw : raw;
}

const decoderOf = (file) => new Decoder(Stream.fromBuffer(fs.readFileSync(path.join(folder, file))));

// The values of `file`, read from `valuesFrom`.
function read(file, valuesFrom) {
  if (!decoderOf(file).checkIntegrity()) return { intact: false };
  const { messages, errors } = decoderOf(valuesFrom).read({ convertTypesToStrings: false });
  if (errors.length) throw new Error(`${valuesFrom}: ${errors.map((error) => error.message).join("; ")}`);
  const dump = valuesFrom === file ? { intact: true } : { intact: true, readFrom: valuesFrom };
  for (const [key, [mesgNum, list, names]] of Object.entries(fields)) {
    const dumped = (messages[list] ?? []).map((message) =>
      Object.fromEntries(names.map((name) => [name, value(mesgNum, name, message[name])])));
    dump[key] = single.has(key) ? dumped[0] ?? null : dumped;
  }
  return dump;
}

// The maker's decoder stops at a compressed-timestamp header: such a file is read through its
// twin written with full timestamps, which must hold the same values.
const twinOf = (file) => file.replace(/_compressed_times\.fit$/, "_full_times.fit");

const result = {};
for (const file of fs.readdirSync(folder).filter((name) => name.endsWith(".fit")).sort()) {
  result[file] = read(file, twinOf(file));
}
process.stdout.write(JSON.stringify(result, null, 1) + "\n");
