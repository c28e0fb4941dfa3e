/*
 * Standard MIDI file to phrase body conversion; see phraseconv.h.
 *
 * Everything the module works on lives in fixed module-wide tables: one run reads the
 * whole file into the event and time-signature tables, sorts them and then writes the
 * phrase records. Every count, length and time taken from the file is checked before
 * it is used, so a hostile file ends in a result code.
 */
#define _POSIX_C_SOURCE 200809L

#include "files/phrase/phraseconv.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#ifdef PHRASECONV_TRACE
#define TRACE(...) printf(__VA_ARGS__)
#else
#define TRACE(...) ((void)0)
#endif

#define CMD_NOTE_OFF 0x80u
#define CMD_NOTE_ON 0x90u
#define CMD_CONTROL 0xB0u
#define CMD_BEND 0xE0u
#define CMD_END 0xFCu

/* One kept MIDI event. */
typedef struct MidiEvent {
    uint32_t time;
    uint32_t command;
    uint32_t data1;
    uint32_t data2;
} MidiEvent;

/* One time signature: where it starts and how long its measure is, in file ticks. */
typedef struct BeatEvent {
    uint32_t time;
    uint32_t measure;
} BeatEvent;

Phraseconv phraseconv;
static Phraseconv_replacesongname replacesongname;

static const unsigned char phraseheader[PHRASECONV_HEADER_SIZE] = {
    'P', 'V', 'L', 'K', 0x28, 0x00, 0x00, 0x00,
    0x01, 0x00, 0x01, 0x48, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,
    'U', 'n', 't', 'i', 't', 'l', 'e', 'd', ' ', ' ', ' ', ' '};
static const char defaultsongname[PHRASECONV_NAME_LENGTH + 1] = "Untitled    ";

/* Working state of one run. The event table keeps one spare entry for the end event. */
static MidiEvent mididata[PHRASECONV_MAX_EVENTS];
static MidiEvent midiscratch[PHRASECONV_MAX_EVENTS];
static int midicount;
static BeatEvent beatdata[PHRASECONV_MAX_BEATS];
static BeatEvent beatscratch[PHRASECONV_MAX_BEATS];
static int beatcount;
static char songname[PHRASECONV_NAME_LENGTH];

static unsigned division;
static unsigned tracks;
static unsigned format;
static uint32_t factor;  /* delta multiplier for divisions below 96 */
static uint32_t divisor; /* output time divisor for divisions of 96 and more */
static uint32_t nowclock;
static uint32_t prevclock;
static uint32_t endtick;
static uint32_t measuretick;
static int errorcheckflag;

/* The output is assembled here and written in one go once the conversion succeeded,
 * so a failed run never leaves a half-written phrase behind. A record can push the
 * count past the limit by at most two records (no-operation record plus the record). */
static unsigned char outbuffer[PHRASECONV_HEADER_SIZE + PHRASECONV_MAX_RECORD_BYTES
                               + 2 * PHRASECONV_RECORD_SIZE];
static unsigned outsize;
static unsigned char casdata[PHRASECONV_RECORD_SIZE];
static unsigned char nopdata[PHRASECONV_RECORD_SIZE];

/* ---- input --------------------------------------------------------------------- */

static FILE *input;
static uint64_t inputpos;
static uint64_t inputsize;

/* One byte of the input, or -1 at its end (which also sets the error flag). */
static int readbyte(void)
{
    int c;
    if (inputpos >= inputsize) {
        errorcheckflag = 1;
        return -1;
    }
    c = getc(input);
    if (c == EOF) {
        errorcheckflag = 1;
        return -1;
    }
    ++inputpos;
    return c;
}

static uint64_t remaining(void)
{
    return inputsize - inputpos;
}

/* Skips `count` bytes; 0 when they were all there. */
static int skipbytes(uint64_t count)
{
    if (count > remaining()) {
        errorcheckflag = 1;
        return -1;
    }
    while (count-- > 0) {
        if (readbyte() < 0)
            return -1;
    }
    return 0;
}

/* A big-endian number of `size` bytes; -1 at the end of the input. */
static int readbig(int size, uint32_t *value)
{
    uint32_t v = 0;
    int i;
    for (i = 0; i < size; ++i) {
        int c = readbyte();
        if (c < 0)
            return -1;
        v = (v << 8) | (uint32_t)c;
    }
    *value = v;
    return 0;
}

static int readid(const char *id)
{
    int i, match = 1;
    for (i = 0; i < 4; ++i) {
        int c = readbyte();
        if (c < 0)
            return 0;
        if (c != (unsigned char)id[i])
            match = 0;
    }
    return match;
}

/* Variable-length quantity, at most four bytes as the file format allows.
 * `first` is a byte already read (or -1 to read the first byte here). */
static int readvlq(int first, uint32_t *value)
{
    uint32_t v = 0;
    int i;
    for (i = 0; i < 4; ++i) {
        int c = (i == 0 && first >= 0) ? first : readbyte();
        if (c < 0)
            return -1;
        v = (v << 7) | ((uint32_t)c & 0x7Fu);
        if ((c & 0x80) == 0) {
            *value = v;
            return 0;
        }
    }
    errorcheckflag = 1;
    return -1;
}

/* ---- reading the MIDI file ----------------------------------------------------- */

enum { READ_OK = 0, READ_BROKEN = 2, READ_TOO_LARGE = 3 };

static int keepevent(uint32_t command, uint32_t data1, uint32_t data2)
{
    if (midicount >= PHRASECONV_MAX_EVENTS)
        return READ_TOO_LARGE;
    mididata[midicount].time = nowclock;
    mididata[midicount].command = command;
    mididata[midicount].data1 = data1;
    mididata[midicount].data2 = data2;
    ++midicount;
    TRACE("phraseconv: keep %u %02X %u %u\n", nowclock, command, data1, data2);
    return READ_OK;
}

/* Event kind of a kept controller, or -1 for a controller the phrase cannot hold. */
static int controllerkind(uint32_t controller)
{
    switch (controller) {
    case 1: return PHRASECONV_EVENT_MODULATION;
    case 64: return PHRASECONV_EVENT_HOLD;
    case 66: return PHRASECONV_EVENT_SOSTENUTO;
    case 67: return PHRASECONV_EVENT_SOFT;
    case 74: return PHRASECONV_EVENT_KNOB1;
    case 71: return PHRASECONV_EVENT_KNOB2;
    case 73: return PHRASECONV_EVENT_KNOB3;
    case 72: return PHRASECONV_EVENT_KNOB4;
    default: return -1;
    }
}

static int enabled(int kind)
{
    return phraseconv.validevent[kind] != 0;
}

/* The meta event of `type` whose data length is still to be read. */
static int readmeta(int type, unsigned track, int *trackend)
{
    uint32_t length;
    if (readvlq(-1, &length) < 0 || length > remaining())
        return READ_BROKEN;
    if (type == 0x03 && track == 0) {
        uint32_t i;
        memset(songname, ' ', sizeof songname);
        for (i = 0; i < length; ++i) {
            int c = readbyte();
            if (c < 0)
                return READ_BROKEN;
            if (i < PHRASECONV_NAME_LENGTH)
                songname[i] = (char)c;
        }
        return READ_OK;
    }
    if (type == 0x2F) {
        if (skipbytes(length) < 0)
            return READ_BROKEN;
        if (nowclock > endtick)
            endtick = nowclock;
        *trackend = 1;
        return READ_OK;
    }
    if (type == 0x58 && length >= 2) {
        int nn = readbyte();
        int dd = readbyte();
        uint64_t measure;
        if (nn < 0 || dd < 0 || skipbytes(length - 2) < 0)
            return READ_BROKEN;
        /* A measure of no length (numerator 0, or a denominator so small that the
         * measure truncates to nothing) would stop the measure arithmetic; such a
         * signature is ignored and the previous measure stays in force. */
        measure = (dd < 32) ? (((uint64_t)nn * division * 4u) >> dd) * factor : 0;
        if (measure == 0 || measure > UINT32_MAX) {
            TRACE("phraseconv: ignored time signature %d/%d\n", nn, dd);
            return READ_OK;
        }
        if (beatcount >= PHRASECONV_MAX_BEATS)
            return READ_TOO_LARGE;
        beatdata[beatcount].time = nowclock;
        beatdata[beatcount].measure = (uint32_t)measure;
        ++beatcount;
        TRACE("phraseconv: time signature at %u, measure %u\n", nowclock, (unsigned)measure);
        return READ_OK;
    }
    return skipbytes(length) < 0 ? READ_BROKEN : READ_OK;
}

/* One channel message; `pending` is its first data byte when already read, else -1. */
static int readchannel(uint32_t status, int pending)
{
    uint32_t kind = status & 0xF0u;
    int matches = (status & 0x0Fu) == (uint32_t)phraseconv.channel;
    int d1 = pending >= 0 ? pending : readbyte();
    int d2 = 0;
    if (d1 < 0)
        return READ_BROKEN;
    if (kind != 0xC0u && kind != 0xD0u) {
        d2 = readbyte();
        if (d2 < 0)
            return READ_BROKEN;
    }
    /* Data bytes carry seven bits; a stray top bit must not reach a record. */
    d1 &= 0x7F;
    d2 &= 0x7F;
    if (!matches)
        return READ_OK;
    switch (kind) {
    case 0x80:
    case 0x90:
        if (!enabled(PHRASECONV_EVENT_NOTE))
            return READ_OK;
        if (kind == 0x90 && d2 != 0)
            return keepevent(CMD_NOTE_ON, (uint32_t)d1, (uint32_t)d2);
        return keepevent(CMD_NOTE_OFF, (uint32_t)d1, (uint32_t)d2);
    case 0xB0: {
        int ev = controllerkind((uint32_t)d1);
        if (ev < 0 || !enabled(ev))
            return READ_OK;
        if (ev == PHRASECONV_EVENT_SOFT || ev == PHRASECONV_EVENT_SOSTENUTO)
            d1 = 64;
        return keepevent(CMD_CONTROL, (uint32_t)d1, (uint32_t)d2);
    }
    case 0xE0:
        if (!enabled(PHRASECONV_EVENT_BEND))
            return READ_OK;
        return keepevent(CMD_BEND, (uint32_t)d1, (uint32_t)d2);
    default:
        return READ_OK;
    }
}

static int readtrack(unsigned track)
{
    uint32_t length;
    uint64_t chunkend;
    uint32_t running = 0xFF;
    int trackend = 0;

    if (!readid("MTrk"))
        return READ_BROKEN;
    if (readbig(4, &length) < 0 || length > remaining())
        return READ_BROKEN;
    chunkend = inputpos + length;
    nowclock = 0;

    while (!trackend) {
        uint32_t delta;
        uint64_t time;
        int status, pending = -1, result = READ_OK;

        if (readvlq(-1, &delta) < 0)
            return READ_BROKEN;
        time = (uint64_t)nowclock + (uint64_t)delta * factor;
        if (time > UINT32_MAX)
            return READ_TOO_LARGE;
        nowclock = (uint32_t)time;

        status = readbyte();
        if (status < 0)
            return READ_BROKEN;
        if (status < 0x80) {
            pending = status;
            status = (int)running;
        }

        if (status == 0xFF) {
            int type = pending >= 0 ? pending : readbyte();
            if (type < 0)
                return READ_BROKEN;
            result = readmeta(type, track, &trackend);
        } else if (status == 0xF0 || status == 0xF7) {
            /* System exclusive (or its continuation): a length, then that many bytes. */
            uint32_t sxlength;
            if (readvlq(-1, &sxlength) < 0 || skipbytes(sxlength) < 0)
                return READ_BROKEN;
        } else if (status == 0xF1 || status == 0xF3) {
            if (skipbytes(1) < 0)
                return READ_BROKEN;
        } else if (status == 0xF2) {
            if (skipbytes(2) < 0)
                return READ_BROKEN;
        } else if (status >= 0xF4) {
            /* no data */
        } else {
            result = readchannel((uint32_t)status, pending);
            running = (uint32_t)status;
        }
        if (result != READ_OK)
            return result;
        if (midicount > PHRASECONV_MAX_EVENTS - 1)
            return READ_TOO_LARGE;
    }
    /* Bytes after the end-of-track event that the chunk still covers are padding. */
    if (inputpos < chunkend && skipbytes(chunkend - inputpos) < 0)
        return READ_BROKEN;
    return READ_OK;
}

/* Stable merge sorts by time; the scratch tables keep them free of allocation. */
static void sortevents(MidiEvent *a, MidiEvent *tmp, int n)
{
    int width, i;
    for (width = 1; width < n; width *= 2) {
        for (i = 0; i < n; i += 2 * width) {
            int lo = i, mid = i + width < n ? i + width : n;
            int hi = i + 2 * width < n ? i + 2 * width : n;
            int l = lo, r = mid, k = lo;
            while (l < mid && r < hi)
                tmp[k++] = (a[r].time < a[l].time) ? a[r++] : a[l++];
            while (l < mid)
                tmp[k++] = a[l++];
            while (r < hi)
                tmp[k++] = a[r++];
        }
        memcpy(a, tmp, (size_t)n * sizeof *a);
    }
}

static void sortbeats(BeatEvent *a, BeatEvent *tmp, int n)
{
    int width, i;
    for (width = 1; width < n; width *= 2) {
        for (i = 0; i < n; i += 2 * width) {
            int lo = i, mid = i + width < n ? i + width : n;
            int hi = i + 2 * width < n ? i + 2 * width : n;
            int l = lo, r = mid, k = lo;
            while (l < mid && r < hi)
                tmp[k++] = (a[r].time < a[l].time) ? a[r++] : a[l++];
            while (l < mid)
                tmp[k++] = a[l++];
            while (r < hi)
                tmp[k++] = a[r++];
        }
        memcpy(a, tmp, (size_t)n * sizeof *a);
    }
}

/* Reads the whole MIDI file into the tables; a PHRASECONV_ result. */
static int readmidifile(void)
{
    struct stat info;
    uint32_t headerlength, value;
    unsigned track;

    input = fopen(phraseconv.inputpath ? phraseconv.inputpath : "", "rb");
    if (!input)
        return PHRASECONV_ERROR_OPEN;
    if (fstat(fileno(input), &info) != 0 || !S_ISREG(info.st_mode)) {
        fclose(input);
        input = NULL;
        return PHRASECONV_ERROR_OPEN;
    }
    inputpos = 0;
    inputsize = (uint64_t)info.st_size;

    if (!readid("MThd") || readbig(4, &headerlength) < 0 || headerlength < 6
        || headerlength > remaining())
        return PHRASECONV_ERROR_FORMAT;
    if (readbig(2, &value) < 0)
        return PHRASECONV_ERROR_FORMAT;
    format = value;
    if (readbig(2, &value) < 0)
        return PHRASECONV_ERROR_FORMAT;
    tracks = value;
    if (readbig(2, &value) < 0)
        return PHRASECONV_ERROR_FORMAT;
    division = value;
    TRACE("phraseconv: format %u, %u tracks, division %u\n", format, tracks, division);
    /* Division 0 gives no time base, and a time-code division (top bit set) counts
     * frames, not beats; neither can be turned into 96ths of a quarter note. */
    if (format > 1 || division == 0 || (division & 0x8000u) != 0)
        return PHRASECONV_ERROR_FORMAT;
    if (skipbytes(headerlength - 6) < 0)
        return PHRASECONV_ERROR_FORMAT;

    if (division >= 96) {
        factor = 1;
        divisor = division / 96;
    } else {
        factor = 96 / division;
        divisor = 1;
    }
    memcpy(songname, defaultsongname, PHRASECONV_NAME_LENGTH);

    for (track = 0; track < tracks; ++track) {
        int result = readtrack(track);
        if (result != READ_OK)
            return result;
    }
    fclose(input);
    input = NULL;

    sortevents(mididata, midiscratch, midicount);
    sortbeats(beatdata, beatscratch, beatcount);
    mididata[midicount].time = endtick;
    mididata[midicount].command = CMD_END;
    mididata[midicount].data1 = 0;
    mididata[midicount].data2 = 0;
    return PHRASECONV_OK;
}

/* ---- writing the phrase -------------------------------------------------------- */

/* Measure position while walking the events: length of the current measure, position
 * in it at `posclock`, and the next time signature not yet reached. */
static uint32_t measurepos;
static uint64_t posclock;
static int nextbeat;

static void advancemeasure(uint64_t clock)
{
    while (nextbeat < beatcount && beatdata[nextbeat].time <= clock) {
        measuretick = beatdata[nextbeat].measure;
        measurepos = 0;
        posclock = beatdata[nextbeat].time;
        ++nextbeat;
    }
    measurepos += (uint32_t)((clock - posclock) % measuretick);
    if (measurepos >= measuretick)
        measurepos -= measuretick;
    posclock = clock;
}

/* Ticks from the note-on at `index` to the first later note-off or note-on of its key;
 * a note that is never released lasts to the end of the phrase. */
static uint32_t gateticks(int index)
{
    const MidiEvent *on = &mididata[index];
    int i;
    for (i = index + 1; i < midicount; ++i) {
        const MidiEvent *e = &mididata[i];
        if ((e->command == CMD_NOTE_OFF || e->command == CMD_NOTE_ON) && e->data1 == on->data1)
            return e->time - on->time;
    }
    return endtick - on->time;
}

/* First event index of the phrase for the start mode. */
static int startindex(void)
{
    int i, first = -1;
    switch (phraseconv.startmode) {
    case 1:
    case 2:
        for (i = 0; i < midicount; ++i) {
            if (mididata[i].command == CMD_NOTE_ON) {
                first = i;
                break;
            }
        }
        if (first < 0)
            return 0;
        /* Events at the very tick of the first note (a controller set just before it)
         * belong to the phrase as well. */
        while (first > 0 && mididata[first - 1].time == mididata[first].time)
            --first;
        return first;
    default:
        return 0;
    }
}

static void putrecord(const unsigned char *record)
{
    memcpy(outbuffer + outsize, record, PHRASECONV_RECORD_SIZE);
    outsize += PHRASECONV_RECORD_SIZE;
}

static void putle32(unsigned char *at, uint32_t value)
{
    at[0] = (unsigned char)(value & 0xFF);
    at[1] = (unsigned char)((value >> 8) & 0xFF);
    at[2] = (unsigned char)((value >> 16) & 0xFF);
    at[3] = (unsigned char)((value >> 24) & 0xFF);
}

/* Builds the phrase in the output buffer; a PHRASECONV_ result. */
static int buildphrase(void)
{
    int startmode = phraseconv.startmode >= 0 && phraseconv.startmode <= 4 ? phraseconv.startmode : 0;
    int endmode = phraseconv.endmode >= 0 && phraseconv.endmode <= 2 ? phraseconv.endmode : 0;
    int first, i, wrote = 0, lastwasnote = 0;
    uint32_t starttime, lastgate = 0, lastgateticks = 0, measurestart = 0;

    memcpy(outbuffer, phraseheader, PHRASECONV_HEADER_SIZE);
    outsize = PHRASECONV_HEADER_SIZE;
    measuretick = 4u * division * factor;

    first = startindex();
    starttime = startmode == 0 ? 0 : mididata[first].time;

    /* Measure in force at the start: the last time signature at or before it. */
    nextbeat = 0;
    while (nextbeat < beatcount && beatdata[nextbeat].time <= starttime) {
        measuretick = beatdata[nextbeat].measure;
        measurestart = beatdata[nextbeat].time;
        ++nextbeat;
    }
    measurepos = (starttime - measurestart) % measuretick;
    if ((startmode == 2 || startmode == 4) && measurepos != 0) {
        starttime -= measurepos;
        while (first > 0 && mididata[first - 1].time >= starttime)
            --first;
        measurepos = 0;
    }
    posclock = starttime;
    prevclock = starttime;
    TRACE("phraseconv: start at event %d, time %u\n", first, starttime);

    for (i = first; i <= midicount; ++i) {
        const MidiEvent *e = &mididata[i];
        uint32_t delta;
        uint64_t clock;

        if (e->command == CMD_NOTE_OFF)
            continue;
        if (e->command == CMD_END && endmode != 0) {
            delta = lastwasnote ? lastgate : 0;
            clock = (uint64_t)prevclock + (lastwasnote ? lastgateticks : 0);
        } else {
            delta = e->time / divisor - prevclock / divisor;
            clock = e->time;
        }
        advancemeasure(clock);
        if (e->command == CMD_END && endmode == 2) {
            /* The bar line in 96ths, rounded as every record time is (absolute time
             * divided by the divisor): rounding the gate and the rest of the measure
             * separately could end one 96th short of the bar. */
            uint64_t barline = measurepos == 0 ? clock : clock - measurepos + measuretick;
            delta = (uint32_t)(barline / divisor - prevclock / divisor);
        }

        memset(casdata, 0, sizeof casdata);
        lastwasnote = 0;
        switch (e->command) {
        case CMD_NOTE_ON: {
            uint32_t ticks = gateticks(i);
            uint32_t gate = ticks / divisor;
            /* Gate times are 15 bits; a longer note is held as long as the field
             * allows rather than wrapping to a short one. */
            if (gate > 0x7FFFu)
                gate = 0x7FFFu;
            casdata[1] = (unsigned char)e->data1;
            casdata[2] = (unsigned char)e->data2;
            casdata[3] = (unsigned char)((gate >> 8) & 0x7F);
            casdata[4] = (unsigned char)(gate & 0xFF);
            lastwasnote = 1;
            lastgate = gate;
            lastgateticks = ticks;
            break;
        }
        case CMD_CONTROL:
            if (e->data1 == 1) {
                casdata[1] = 0x80;
                casdata[2] = 0xB0;
                casdata[3] = 1;
                casdata[4] = (unsigned char)e->data2;
            } else if (e->data1 == 64) {
                casdata[1] = 0xA9;
                casdata[2] = e->data2 >= 64 ? 0xFF : 0x00;
            } else {
                casdata[1] = 0xA8;
                casdata[3] = e->data1 == 74 ? 0 : e->data1 == 71 ? 1 : e->data1 == 73 ? 2 : 3;
                casdata[4] = (unsigned char)e->data2;
            }
            break;
        case CMD_BEND:
            casdata[1] = 0x80;
            casdata[2] = 0xE0;
            casdata[3] = (unsigned char)e->data1;
            casdata[4] = (unsigned char)e->data2;
            break;
        default:
            casdata[1] = 0xFC;
            break;
        }
        if (e->command != CMD_END)
            wrote = 1;

        if (delta > 255) {
            nopdata[0] = (unsigned char)(delta & 0xFF);
            nopdata[1] = 0xFF;
            nopdata[2] = (unsigned char)((delta >> 8) & 0xFF);
            nopdata[3] = (unsigned char)((delta >> 16) & 0xFF);
            nopdata[4] = (unsigned char)((delta >> 24) & 0xFF);
            putrecord(nopdata);
            casdata[0] = 0;
        } else {
            casdata[0] = (unsigned char)delta;
        }
        putrecord(casdata);
        prevclock = e->time;
        TRACE("phraseconv: record %02X %02X %02X %02X %02X\n", casdata[0], casdata[1],
              casdata[2], casdata[3], casdata[4]);
        if (outsize - PHRASECONV_HEADER_SIZE >= PHRASECONV_MAX_RECORD_BYTES)
            return PHRASECONV_ERROR_TOO_LARGE;
    }
    if (!wrote)
        return PHRASECONV_ERROR_CONVERT;

    putle32(outbuffer + 4, outsize);
    if (replacesongname)
        replacesongname(songname, PHRASECONV_NAME_LENGTH);
    memcpy(outbuffer + 18, songname, PHRASECONV_NAME_LENGTH);
    return PHRASECONV_OK;
}

/* ---- entry points -------------------------------------------------------------- */

void Phraseconv_initialize(void)
{
    int i;
    phraseconv.channel = 0;
    phraseconv.startmode = 0;
    phraseconv.endmode = 0;
    for (i = 0; i < PHRASECONV_EVENT_COUNT; ++i)
        phraseconv.validevent[i] = 1;
    phraseconv.inputpath = "test.mid";
    phraseconv.outputpath = "output.dat";
}

void Phraseconv_setphrasenamereplacer(Phraseconv_replacesongname fn)
{
    replacesongname = fn;
}

int Phraseconv_execute(void)
{
    FILE *output;
    int result;

    nowclock = 0;
    prevclock = 0;
    endtick = 0;
    errorcheckflag = 0;
    midicount = 0;
    beatcount = 0;

    result = readmidifile();
    if (input) {
        fclose(input);
        input = NULL;
    }
    if (result != PHRASECONV_OK)
        return result;

    output = fopen(phraseconv.outputpath ? phraseconv.outputpath : "", "wb");
    if (!output)
        return PHRASECONV_ERROR_CONVERT;
    result = buildphrase();
    if (result == PHRASECONV_OK) {
        if (fwrite(outbuffer, 1, outsize, output) != outsize)
            result = PHRASECONV_ERROR_CONVERT;
    }
    if (fclose(output) != 0 && result == PHRASECONV_OK)
        result = PHRASECONV_ERROR_CONVERT;
    TRACE("phraseconv: result %d, %u bytes\n", result, outsize);
    return result;
}
