/*
 * Standard MIDI file (formats 0 and 1) to phrase body conversion.
 *
 * A plain C module with module-wide settings and working state: fill the settings
 * record `phraseconv` (after Phraseconv_initialize), then call Phraseconv_execute.
 * Runs must not overlap; the Qt wrapper (PhraseConverter) serialises them.
 *
 * The phrase body written to the output path is a 30-byte header ("PVLK", total size,
 * fixed bytes, 12-character name) followed by 5-byte records at 96 ticks per quarter.
 */
#ifndef ZQ_PHRASECONV_H
#define ZQ_PHRASECONV_H

#ifdef __cplusplus
extern "C" {
#endif

/* Results of Phraseconv_execute. */
#define PHRASECONV_OK 0
#define PHRASECONV_ERROR_OPEN 1     /* the input file cannot be opened */
#define PHRASECONV_ERROR_CONVERT 2  /* broken track data, nothing to write, output not writable */
#define PHRASECONV_ERROR_TOO_LARGE 3 /* too many events, time signatures or record bytes */
#define PHRASECONV_ERROR_FORMAT 4   /* not a standard MIDI file of format 0 or 1 */

/* Index of each event kind's enable flag, in the order of the settings keys. */
#define PHRASECONV_EVENT_NOTE 0
#define PHRASECONV_EVENT_BEND 1
#define PHRASECONV_EVENT_HOLD 2
#define PHRASECONV_EVENT_SOFT 3
#define PHRASECONV_EVENT_SOSTENUTO 4
#define PHRASECONV_EVENT_MODULATION 5
#define PHRASECONV_EVENT_KNOB1 6
#define PHRASECONV_EVENT_KNOB2 7
#define PHRASECONV_EVENT_KNOB3 8
#define PHRASECONV_EVENT_KNOB4 9
#define PHRASECONV_EVENT_COUNT 10

/* Limits of the fixed module tables and of the phrase body. */
#define PHRASECONV_MAX_EVENTS 10000
#define PHRASECONV_MAX_BEATS 10000
#define PHRASECONV_HEADER_SIZE 30
#define PHRASECONV_RECORD_SIZE 5
#define PHRASECONV_MAX_RECORD_BYTES 8192
#define PHRASECONV_NAME_LENGTH 12

/* The conversion settings. */
typedef struct Phraseconv {
    int channel;   /* low four bits of the status byte of the kept channel messages */
    int startmode; /* 0 to 4 */
    int endmode;   /* 0 to 2 */
    int validevent[PHRASECONV_EVENT_COUNT]; /* 1 = that kind is converted */
    const char *inputpath;  /* standard MIDI file to read (local 8-bit encoding) */
    const char *outputpath; /* phrase body to write (local 8-bit encoding) */
} Phraseconv;

/* Rewrites the phrase name in place just before it is written: the buffer holds
 * `length` characters, padded with blanks and not terminated. */
typedef void (*Phraseconv_replacesongname)(char *buffer, int length);

extern Phraseconv phraseconv;

/* Resets the settings: channel 0, start and end mode 0, every event kind enabled,
 * input "test.mid", output "output.dat". */
void Phraseconv_initialize(void);

/* Installs the phrase-name callback (NULL removes it). */
void Phraseconv_setphrasenamereplacer(Phraseconv_replacesongname fn);

/* Runs one conversion with the current settings; returns a PHRASECONV_ result. */
int Phraseconv_execute(void);

#ifdef __cplusplus
}
#endif

#endif /* ZQ_PHRASECONV_H */
