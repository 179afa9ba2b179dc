// charts.js: the climograph (the twelve months of the three kinds, each with its band of ± the
// area's cross-validated error) and the series chart (each month, thin, and the mean of 12 months,
// thick), drawn with Chart.js as the desktop window draws them.
import {
  Chart, CategoryScale, Filler, Legend, LinearScale, LineController, LineElement, PointElement, Title, Tooltip,
} from 'chart.js';

Chart.register(CategoryScale, Filler, Legend, LinearScale, LineController, LineElement, PointElement, Title, Tooltip);

// Maximum above, mean, minimum below: the order of the lines and of the legend.
const DRAWING_ORDER = ['tmax', 'tmed', 'tmin'];
const COLOURS = { tmax: [192, 40, 32], tmed: [214, 128, 16], tmin: [32, 84, 192] };
const rgba = (key, alpha = 1) => `rgba(${COLOURS[key].join(',')},${alpha})`;
const celsius = (text) => `${text} °C`;

// A white page under the chart, so that its picture is not transparent.
const whiteBackground = {
  id: 'whiteBackground',
  beforeDraw(chart) {
    const { ctx } = chart;
    ctx.save();
    ctx.globalCompositeOperation = 'destination-over';
    ctx.fillStyle = '#ffffff';
    ctx.fillRect(0, 0, chart.width, chart.height);
    ctx.restore();
  },
};

function baseOptions(titleLines) {
  return {
    responsive: true,
    maintainAspectRatio: false,
    animation: false,
    normalized: true,
    interaction: { mode: 'index', intersect: false },
    plugins: {
      title: { display: true, text: titleLines, color: '#1a1a1a', font: { size: 13, weight: 'normal' } },
      legend: {
        position: 'bottom',
        labels: { color: '#1a1a1a', filter: (item, data) => !data.datasets[item.datasetIndex].hideInLegend },
      },
    },
    scales: {
      y: { title: { display: true, text: 'Temperatura (°C)', color: '#1a1a1a' }, ticks: { color: '#333' }, grace: 0.5 },
    },
  };
}

export class PlaceCharts {
  constructor(climateCanvas, seriesCanvas) {
    this.climateCanvas = climateCanvas;
    this.seriesCanvas = seriesCanvas;
    this.climograph = null;
    this.seriesChart = null;
  }

  clear() {
    this.climograph?.destroy();
    this.seriesChart?.destroy();
    this.climograph = null;
    this.seriesChart = null;
  }

  // estimate: the module's estimate answer (ok).
  showClimograph(estimate) {
    this.climograph?.destroy();
    const shortNames = estimate.month_names.map((name) => name.slice(0, 3));
    const datasets = [];
    const lines = [];
    for (const key of DRAWING_ORDER) {
      const kind = estimate.months[key];
      if (kind.errors) {
        // The band: its upper edge filled down to its lower edge, under the lines.
        datasets.push({
          label: `${kind.name} ± erro`, hideInLegend: true, data: kind.values.map((v, i) => v + kind.errors[i]),
          borderWidth: 0, pointRadius: 0, pointHitRadius: 0, fill: '+1', backgroundColor: rgba(key, 56 / 255),
          order: 2,
        });
        datasets.push({
          label: `${kind.name} − erro`, hideInLegend: true, data: kind.values.map((v, i) => v - kind.errors[i]),
          borderWidth: 0, pointRadius: 0, pointHitRadius: 0, fill: false, order: 2,
        });
      }
      lines.push({
        label: kind.name, data: kind.values, borderColor: rgba(key), backgroundColor: rgba(key), borderWidth: 2.5,
        pointRadius: 3.5, fill: false, order: 1, texts: kind.texts, errorTexts: kind.error_texts,
      });
    }
    const means = DRAWING_ORDER.map((key) => `${estimate.months[key].name} ${celsius(estimate.months[key].annual_text)}`);
    const options = baseOptions([estimate.title, `Médias anuais: ${means.join(', ')}`]);
    options.plugins.tooltip = {
      filter: (item) => !item.dataset.hideInLegend,
      callbacks: {
        label: (item) => {
          const d = item.dataset;
          const error = d.errorTexts ? ` ± ${d.errorTexts[item.dataIndex]}` : '';
          return `${d.label}: ${celsius(d.texts[item.dataIndex])}${error}`;
        },
      },
    };
    options.scales.x = { ticks: { color: '#333' } };
    this.climograph = new Chart(this.climateCanvas, {
      type: 'line', data: { labels: shortNames, datasets: [...datasets, ...lines] }, options, plugins: [whiteBackground],
    });
  }

  // series: the module's series answer (ok).
  showSeries(series) {
    this.seriesChart?.destroy();
    const n = series.year.length;
    // Each month in the middle of its month; each mean in the middle of its 12 months.
    const times = series.year.map((y, i) => y + (series.month[i] - 0.5) / 12);
    const datasets = [];
    for (const key of DRAWING_ORDER) {
      const kind = series[key];
      datasets.push({
        label: `${kind.name} mensal`, hideInLegend: true, data: kind.values.map((v, i) => ({ x: times[i], y: v })),
        borderColor: rgba(key, 90 / 255), borderWidth: 1, pointRadius: 0, order: 2,
      });
    }
    for (const key of DRAWING_ORDER) {
      const kind = series[key];
      const w = series.window;
      datasets.push({
        label: kind.name, data: kind.running_mean.map((v, i) => ({ x: (times[i] + times[i + w - 1]) / 2, y: v })),
        borderColor: rgba(key), backgroundColor: rgba(key), borderWidth: 2.2, pointRadius: 0, order: 1,
      });
    }
    const first = Math.floor(series.year[0] / 10) * 10;
    const last = Math.floor(series.year[n - 1] / 10) * 10 + 10;
    const options = baseOptions([series.title, 'Linhas finas: cada mês; grossas: média dos 12 meses']);
    options.parsing = false;
    options.plugins.tooltip = {
      filter: (item) => !item.dataset.hideInLegend,
      callbacks: {
        title: (items) => {
          const x = items[0].parsed.x;
          return String(Math.floor(x));
        },
        label: (item) => `${item.dataset.label} (média de 12 meses): ${item.parsed.y.toFixed(2)} °C`,
      },
    };
    options.interaction = { mode: 'nearest', axis: 'x', intersect: false };
    options.scales.x = {
      type: 'linear', min: first, max: last, ticks: { stepSize: 10, color: '#333', callback: (v) => String(v) },
    };
    this.seriesChart = new Chart(this.seriesCanvas, { type: 'line', data: { datasets }, options, plugins: [whiteBackground] });
  }

  // The chart in view as a PNG picture (a Blob), or null.
  picture(which) {
    const chart = which === 'series' ? this.seriesChart : this.climograph;
    if (!chart) return Promise.resolve(null);
    return new Promise((resolve) => chart.canvas.toBlob(resolve, 'image/png'));
  }
}
