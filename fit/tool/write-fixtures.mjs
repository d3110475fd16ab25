#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the FIT reader's test files into the folder given (../fixtures when none is): pool
// swims as a watch records them, most written by the maker's own encoder (@garmin/fitsdk).
// That encoder writes little-endian definitions and full timestamps only, so the files that
// need a big-endian definition, a 12-byte header or compressed-timestamp headers are put
// together byte by byte below from the same messages.
//   node write-fixtures.mjs [FOLDER]
import { CrcCalculator, Encoder, Profile, Utils } from "@garmin/fitsdk";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";

const { MesgNum } = Profile;
const folder = process.argv[2] ?? path.join(path.dirname(fileURLToPath(import.meta.url)), "..", "fixtures");

// ---- Swims ---------------------------------------------------------------------------------
// A swim is a list of parts: an interval of lengths [seconds, strokes, stroke] (strokes null:
// none counted), or a rest of some seconds. Each part is one lap; a rest is one idle length.

const free = (seconds, strokes) => [seconds, strokes, "freestyle"];

function hundredFree(times, strokes) {
  return { lengths: times.map((seconds, i) => free(seconds, strokes[i])) };
}

const swims = {
  // 50 m pool, a 200 m freestyle race in Madrid (UTC+2), with a developer field on each length.
  race_50m_200_free: {
    start: "2024-06-15T09:12:00Z", localOffset: 2 * 3600, poolLength: 50, product: 11,
    parts: [{ lengths: [free(28.41, 17), free(29.87, 19), free(30.22, 20), free(29.35, 21)] }],
    developerField: [3, 6, 6, 5],
  },
  // 25 m pool, 8 × 100 m freestyle on 20 s rest, early morning in Tokyo (UTC+9: the local date
  // is the day after the UTC one). In the third interval the watch missed a turn: three lengths,
  // the second of about twice the time and the strokes.
  practice_25m_8x100_missed_turn: {
    start: "2024-05-13T22:30:00Z", localOffset: 9 * 3600, poolLength: 25, product: 12,
    parts: [
      hundredFree([19.84, 21.32, 21.71, 21.2], [15, 17, 17, 18]), { rest: 20 },
      hundredFree([20.03, 21.55, 21.9, 21.48], [15, 17, 18, 18]), { rest: 20 },
      { lengths: [free(20.12, 16), free(43.27, 34), free(21.53, 17)] }, { rest: 20 },
      hundredFree([20.2, 21.61, 22.04, 21.77], [16, 17, 18, 18]), { rest: 20 },
      hundredFree([20.31, 21.8, 22.15, 21.9], [16, 18, 18, 19]), { rest: 20 },
      hundredFree([20.4, 21.95, 22.3, 22.02], [16, 18, 18, 19]), { rest: 20 },
      hundredFree([20.52, 22.1, 22.41, 22.3], [16, 18, 19, 19]), { rest: 20 },
      hundredFree([20.11, 21.5, 21.62, 20.9], [15, 17, 17, 18]),
    ],
  },
  // 25 yd pool, 2 × 100 yd breaststroke in Chicago (UTC−5). The watch keeps the pool in metres
  // (22.86 m) and says to show it in yards.
  yards_25_2x100_breast: {
    start: "2024-07-02T11:00:00Z", localOffset: -5 * 3600, poolLength: 22.86, unit: "statute", product: 13,
    parts: [
      { lengths: [[22.5, 7, "breaststroke"], [24.1, 8, "breaststroke"], [24.6, 8, "breaststroke"], [24.3, 8, "breaststroke"]] },
      { rest: 30 },
      { lengths: [[22.9, 7, "breaststroke"], [24.4, 8, "breaststroke"], [24.9, 8, "breaststroke"], [24.2, 9, "breaststroke"]] },
    ],
  },
  // 25 m pool, 100 m freestyle in London (UTC+1) where the watch saw a turn mid-length: the
  // second length split in two short ones.
  extra_length_25m_100_free: {
    start: "2024-04-20T17:45:00Z", localOffset: 3600, poolLength: 25, product: 14,
    parts: [{ lengths: [free(20.4, 16), free(10.1, 8), free(11.3, 9), free(21.04, 17), free(21.4, 17)] }],
  },
  // 25 m pool, 50 m of kick drill (no strokes counted), a rest, then 50 m freestyle.
  drill_25m: {
    start: "2024-03-09T08:05:00Z", localOffset: 3600, poolLength: 25, product: 15,
    parts: [
      { lengths: [[31.2, null, "drill"], [32.85, null, "drill"]] },
      { rest: 25 },
      { lengths: [free(19.9, 15), free(21.3, 17)] },
    ],
  },
  // 25 m pool, 100 m individual medley (butterfly, backstroke, breaststroke, freestyle) in the
  // evening in Los Angeles (UTC−7: the local date is the day before the UTC one), a rest, then
  // 100 m of the same four strokes in the reverse order: mixed strokes that are no medley.
  im_25m_100_and_reverse: {
    start: "2024-08-21T02:10:00Z", localOffset: -7 * 3600, poolLength: 25, product: 17,
    parts: [
      { lengths: [[16.2, 11, "butterfly"], [19.05, 14, "backstroke"], [22.4, 9, "breaststroke"], [17.6, 15, "freestyle"]] },
      { rest: 40 },
      { lengths: [[15.9, 14, "freestyle"], [22.8, 9, "breaststroke"], [19.3, 14, "backstroke"], [17.1, 11, "butterfly"]] },
    ],
  },
  // 25 m pool, 4 × 50 m butterfly on short rest in Sydney (UTC+10): every message less than
  // 32 s after the one before, as compressed timestamps need.
  butterfly_25m_4x50: {
    start: "2024-02-01T21:00:00Z", localOffset: 10 * 3600, poolLength: 25, product: 16,
    parts: [
      { lengths: [[15.8, 10, "butterfly"], [17.42, 12, "butterfly"]] }, { rest: 18 },
      { lengths: [[16.1, 10, "butterfly"], [17.9, 12, "butterfly"]] }, { rest: 18 },
      { lengths: [[16.3, 11, "butterfly"], [18.25, 12, "butterfly"]] }, { rest: 18 },
      { lengths: [[16.05, 10, "butterfly"], [17.6, 13, "butterfly"]] },
    ],
  },
};

// ---- The messages a watch writes for a swim ------------------------------------------------

const sum = (values) => values.reduce((a, b) => a + b, 0);
// Whole seconds: FIT times have no fraction.
const dateAfter = (start, milliseconds) => new Date(start.getTime() + Math.floor(milliseconds / 1000) * 1000);
const fitSeconds = (date) => Utils.convertDateToDateTime(date);

function swimMessages(swim) {
  const start = new Date(swim.start);
  const messages = [
    [MesgNum.FILE_ID, { type: "activity", manufacturer: "development", product: swim.product, serialNumber: 3000000000 + swim.product, timeCreated: start }],
    [MesgNum.EVENT, { timestamp: start, event: "timer", eventType: "start" }],
  ];
  const lengths = [];
  const laps = [];
  let clock = 0;  // ms since the start
  for (const part of swim.parts) {
    const lapStart = clock;
    const firstLengthIndex = lengths.length;
    const rest = part.rest !== undefined;
    for (const [seconds, strokes, stroke] of rest ? [[part.rest, null, null]] : part.lengths) {
      const lengthStart = clock;
      clock += Math.round(seconds * 1000);
      const length = {
        timestamp: dateAfter(start, clock), messageIndex: lengths.length, startTime: dateAfter(start, lengthStart),
        totalElapsedTime: seconds, totalTimerTime: seconds, event: "length", eventType: "stop",
        lengthType: rest ? "idle" : "active", swimStroke: stroke, totalStrokes: strokes,
      };
      if (swim.developerField) length.developerFields = { 0: swim.developerField[lengths.length] };
      lengths.push(length);
      messages.push([MesgNum.LENGTH, length]);
    }
    const own = lengths.slice(firstLengthIndex).filter((length) => length.lengthType === "active");
    const strokes = new Set(own.map((length) => length.swimStroke));
    const counted = own.filter((length) => length.totalStrokes != null);
    const lap = {
      timestamp: dateAfter(start, clock), messageIndex: laps.length, startTime: dateAfter(start, lapStart),
      totalElapsedTime: (clock - lapStart) / 1000, totalTimerTime: (clock - lapStart) / 1000,
      totalDistance: own.length * swim.poolLength, totalCycles: counted.length ? sum(counted.map((l) => l.totalStrokes)) : null,
      firstLengthIndex, numLengths: lengths.length - firstLengthIndex, numActiveLengths: own.length,
      swimStroke: strokes.size === 1 ? [...strokes][0] : strokes.size > 1 ? "mixed" : null,
      event: "lap", eventType: "stop", sport: "swimming", subSport: "lapSwimming",
    };
    laps.push(lap);
    messages.push([MesgNum.LAP, lap]);
  }
  const end = dateAfter(start, clock);
  const activeLengths = sum(laps.map((lap) => lap.numActiveLengths));
  messages.push(
    [MesgNum.EVENT, { timestamp: end, event: "timer", eventType: "stopAll" }],
    [MesgNum.SESSION, {
      timestamp: end, startTime: start, sport: "swimming", subSport: "lapSwimming",
      totalElapsedTime: clock / 1000, totalTimerTime: clock / 1000, totalDistance: activeLengths * swim.poolLength,
      poolLength: swim.poolLength, poolLengthUnit: swim.unit ?? "metric", numLaps: laps.length, firstLapIndex: 0,
      numActiveLengths: activeLengths, event: "session", eventType: "stop",
    }],
    [MesgNum.ACTIVITY, {
      timestamp: end, totalTimerTime: clock / 1000, numSessions: 1, type: "manual", event: "activity",
      eventType: "stop", localTimestamp: fitSeconds(end) + swim.localOffset,
    }],
  );
  return messages;
}

// ---- Writing with the maker's encoder ------------------------------------------------------

function writeWithSdk(messages) {
  // A made-up developer's field "breaths" (uint8), described in the file as the protocol wants.
  const developerDataIdMesg = { developerDataIndex: 0, applicationId: Array(16).fill(0x4d), applicationVersion: 1 };
  const fieldDescriptionMesg = {
    developerDataIndex: 0, fieldDefinitionNumber: 0, fitBaseTypeId: Utils.FitBaseType.UINT8, fieldName: "breaths", units: "breaths",
  };
  const withDeveloperField = messages.some(([, message]) => message.developerFields);
  const encoder = new Encoder(withDeveloperField ? { fieldDescriptions: { 0: { developerDataIdMesg, fieldDescriptionMesg } } } : {});
  messages.forEach(([mesgNum, message], i) => {
    encoder.onMesg(mesgNum, message);
    if (i === 0 && withDeveloperField) {
      encoder.onMesg(MesgNum.DEVELOPER_DATA_ID, developerDataIdMesg);
      encoder.onMesg(MesgNum.FIELD_DESCRIPTION, fieldDescriptionMesg);
    }
  });
  return encoder.close();
}

// ---- Writing by hand -----------------------------------------------------------------------

const baseTypeSizes = { enum: 1, uint8: 1, uint16: 2, uint32: 4, uint32z: 4 };

// The raw value of a field as the message gives it (a date, a type's name, a scaled number).
function rawValue(field, value) {
  if (value instanceof Date) return fitSeconds(value);
  if (typeof value === "string") return Number(Object.entries(Profile.types[field.type]).find(([, name]) => name === value)[0]);
  return Math.round((value + field.offset) * field.scale);
}

function fieldsOf(mesgNum, message) {
  const profile = Profile.messages[mesgNum];
  return Object.entries(message).filter(([name, value]) => value != null && name !== "developerFields").map(([name, value]) => {
    const field = Object.values(profile.fields).find((candidate) => candidate.name === name);
    return { num: field.num, baseType: field.baseType, raw: rawValue(field, value) };
  });
}

function bytesOf(value, size, bigEndian) {
  const bytes = [];
  for (let i = 0; i < size; i++) bytes.push(Number((BigInt(value) >> BigInt(8 * i)) & 0xffn));
  return bigEndian ? bytes.reverse() : bytes;
}

// bigEndian: the message numbers whose definitions say big-endian; compressedLengths: lengths
// less than 32 s after the last time take it from a compressed-timestamp header (local type 0).
function writeByHand(messages, { bigEndian = new Set(), shortHeader = false, compressedLengths = false } = {}) {
  const records = [];
  const defined = [];  // by local type, the layout it has
  let nextLocalType = 1;
  let lastTime = null;
  for (const [mesgNum, message] of messages) {
    let fields = fieldsOf(mesgNum, message);
    const time = fields.find((field) => field.num === 253)?.raw;
    const compressed = compressedLengths && mesgNum === MesgNum.LENGTH && lastTime !== null && time - lastTime >= 0 && time - lastTime < 32;
    if (compressed) fields = fields.filter((field) => field.num !== 253);
    const big = bigEndian.has(mesgNum);
    const layout = JSON.stringify([mesgNum, big, fields.map((field) => [field.num, field.baseType])]);
    let localType = compressed ? 0 : defined.indexOf(layout, 1);
    if (localType < 0) {
      localType = nextLocalType;
      nextLocalType = nextLocalType === 15 ? 1 : nextLocalType + 1;
    }
    if (defined[localType] !== layout) {
      records.push(0x40 | localType, 0, big ? 1 : 0, ...bytesOf(mesgNum, 2, big), fields.length);
      for (const field of fields) {
        const size = baseTypeSizes[field.baseType];
        records.push(field.num, size, Utils.FieldTypeToBaseType[field.baseType] | (size > 1 ? 0x80 : 0));
      }
      defined[localType] = layout;
    }
    records.push(compressed ? 0x80 | (localType << 5) | (time & 0x1f) : localType);
    for (const field of fields) records.push(...bytesOf(field.raw, baseTypeSizes[field.baseType], big));
    if (time !== undefined) lastTime = time;
  }
  const header = [shortHeader ? 12 : 14, 0x20, ...bytesOf(Profile.version.major * 1000 + Profile.version.minor, 2, false),
    ...bytesOf(records.length, 4, false), ...Buffer.from(".FIT")];
  if (!shortHeader) header.push(...bytesOf(CrcCalculator.calculateCRC(new Uint8Array(header), 0, 12), 2, false));
  const body = new Uint8Array([...header, ...records]);
  return new Uint8Array([...body, ...bytesOf(CrcCalculator.calculateCRC(body, 0, body.length), 2, false)]);
}

// ---- The fixtures --------------------------------------------------------------------------

const practice = writeWithSdk(swimMessages(swims.practice_25m_8x100_missed_turn));
const race = writeWithSdk(swimMessages(swims.race_50m_200_free));
const drill = writeWithSdk(swimMessages(swims.drill_25m));
const fixtures = {
  "race_50m_200_free.fit": race,
  "practice_25m_8x100_missed_turn.fit": practice,
  "yards_25_2x100_breast.fit": writeByHand(swimMessages(swims.yards_25_2x100_breast), {
    bigEndian: new Set([MesgNum.SESSION, MesgNum.LAP, MesgNum.LENGTH]), shortHeader: true,
  }),
  "extra_length_25m_100_free.fit": writeWithSdk(swimMessages(swims.extra_length_25m_100_free)),
  "drill_25m.fit": drill,
  // Two FIT files one after the other in one file, as the protocol allows.
  "chained_race_then_drill.fit": new Uint8Array([...race, ...drill]),
  "im_25m_100_and_reverse.fit": writeWithSdk(swimMessages(swims.im_25m_100_and_reverse)),
  // The maker's decoder stops at compressed-timestamp headers: dump.mjs reads the twin with
  // full timestamps in their place.
  "butterfly_25m_4x50_compressed_times.fit": writeByHand(swimMessages(swims.butterfly_25m_4x50), { compressedLengths: true }),
  "butterfly_25m_4x50_full_times.fit": writeWithSdk(swimMessages(swims.butterfly_25m_4x50)),
  // A copy stopped part way, as an interrupted transfer leaves it.
  "truncated_practice.fit": practice.slice(0, Math.floor(practice.length * 0.6)),
};

fs.mkdirSync(folder, { recursive: true });
for (const [name, bytes] of Object.entries(fixtures)) fs.writeFileSync(path.join(folder, name), bytes);
